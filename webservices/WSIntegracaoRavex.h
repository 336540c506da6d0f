#pragma once
// Fleet monitoring and delivery programming: SiviraFullWebServiceSoap, -HttpGet and -HttpPost.
#include "platform/soap/BindingDef.h"

namespace webservices::WSIntegracaoRavex {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WSIntegracaoRavex
