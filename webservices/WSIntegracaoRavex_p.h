#pragma once
// Shared between the interface and type tables of the fleet-monitoring
// binding.
#include "platform/soap/BindingDef.h"

namespace webservices::WSIntegracaoRavex {

// The service's namespace: its endpoint address as its WSDL publishes it.
inline const QString kNs = QStringLiteral("http://www.ravex.com.br/sivirafull/Service.asmx");

std::vector<soap::TypeDef> types();

} // namespace webservices::WSIntegracaoRavex
