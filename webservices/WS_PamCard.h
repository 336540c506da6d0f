#pragma once
// Freight-payment transactions interface WSTransacional.
#include "platform/soap/Binding.h"

namespace webservices::WS_PamCard {

void initialization(); // registers once; a second call does nothing
const soap::Binding& binding();

} // namespace webservices::WS_PamCard
