#pragma once
// Postcode (CEP) lookup interface ISDMCep of the application server.
#include "platform/soap/BindingDef.h"

namespace webservices::WS_CEP {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WS_CEP
