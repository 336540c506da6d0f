#pragma once
// Freight-payment transactions interface WSTransacional.
#include "platform/soap/BindingDef.h"

namespace webservices::WS_PamCard {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WS_PamCard
