#pragma once
// Freight-platform interface INFe: electronic invoices (NF-e) of loads, delivery receipts and their
// images.
#include "platform/soap/BindingDef.h"

namespace webservices::WSNFe {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WSNFe
