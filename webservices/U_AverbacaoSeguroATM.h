#pragma once
// Cargo-insurance endorsement of CT-e and NF-e documents, ATMWebSvrPortType.
#include "platform/soap/BindingDef.h"

namespace webservices::U_AverbacaoSeguroATM {

// The unit's table; the registration list turns it into registrations.
soap::BindingDef definition();

} // namespace webservices::U_AverbacaoSeguroATM
