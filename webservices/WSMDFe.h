#pragma once
// Freight-platform interface IMDFe: cargo manifests (MDF-e).
#include "platform/soap/BindingDef.h"

namespace webservices::WSMDFe {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::WSMDFe
