#pragma once
// Fleet monitoring and delivery programming: SiviraFullWebServiceSoap, -HttpGet and -HttpPost.
#include "platform/soap/Binding.h"

namespace webservices::WSIntegracaoRavex {

void initialization(); // registers once; a second call does nothing
const soap::Binding& binding();

} // namespace webservices::WSIntegracaoRavex
