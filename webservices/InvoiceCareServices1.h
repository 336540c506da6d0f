#pragma once
// NF-e retrieval interface InvoiceCareServicesSoap.
#include "platform/soap/BindingDef.h"

namespace webservices::InvoiceCareServices1 {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::InvoiceCareServices1
