#pragma once
// The seven generic provider operations that every interface of the
// application server begins with (ISDMCep, ISDM).
#include "platform/soap/BindingDef.h"

namespace webservices {

std::vector<soap::OperationDef> appServerOperations();

} // namespace webservices
