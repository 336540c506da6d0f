#pragma once
// Meat-traceability document reader LeitorCarnesWS.
#include "platform/soap/BindingDef.h"

namespace webservices::WSIntegracaoSafeTrace {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WSIntegracaoSafeTrace
