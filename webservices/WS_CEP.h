#pragma once
// Postcode (CEP) lookup interface ISDMCep of the application server.
#include "platform/soap/Binding.h"

namespace webservices::WS_CEP {

void initialization(); // registers once; a second call does nothing
const soap::Binding& binding();

} // namespace webservices::WS_CEP
