#pragma once
// Cargo-insurance endorsement of CT-e and NF-e documents, ATMWebSvrPortType.
#include "platform/soap/Binding.h"

namespace webservices::U_AverbacaoSeguroATM {

void initialization(); // registers once; a second call does nothing
const soap::Binding& binding();

} // namespace webservices::U_AverbacaoSeguroATM
