#pragma once
// NF-e retrieval interface InvoiceCareServicesSoap.
#include "platform/soap/Binding.h"

namespace webservices::InvoiceCareServices1 {

void initialization(); // registers once; a second call does nothing
const soap::Binding& binding();

} // namespace webservices::InvoiceCareServices1
