#pragma once
// Freight-platform interface ICTe: transport documents (CT-e), their insurance endorsements,
// invoices, titles and correction letters.
#include "platform/soap/BindingDef.h"

namespace webservices::WSCTe {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WSCTe
