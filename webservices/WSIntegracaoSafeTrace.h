#pragma once
// Meat-traceability document reader LeitorCarnesWS.
#include "platform/soap/Binding.h"

namespace webservices::WSIntegracaoSafeTrace {

void initialization(); // registers once; a second call does nothing
const soap::Binding& binding();

} // namespace webservices::WSIntegracaoSafeTrace
