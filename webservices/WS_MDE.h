#pragma once
// Received NF-e documents interface ISDM of the application server.
#include "platform/soap/Binding.h"

namespace webservices::WS_MDE {

void initialization(); // registers once; a second call does nothing
const soap::Binding& binding();

} // namespace webservices::WS_MDE
