#pragma once
// Received NF-e documents interface ISDM of the application server.
#include "platform/soap/BindingDef.h"

namespace webservices::WS_MDE {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WS_MDE
