#pragma once
// The four bindings of the freight platform (units WSCargas, WSNFe, WSCTe,
// WSMDFe), built from the generated tables (FreightTables.h).
//
// Each binding binds its own classes for every contract it uses, so a
// contract shared by several interfaces is bound once per binding. Every
// complex type is an element/type pair: the element class carries the XML
// name where it is unique among the platform's contracts, else the name
// followed by "_" and the alias of its namespace in contracts.def
// (Pedido_WsCarga, Pedido_Unilever); the type class adds "2" and is what
// members, parameters and results hold.
#include "platform/soap/BindingDef.h"

namespace webservices::freight {

// The binding of the unit of that name; throws soap::Error for another name.
soap::BindingDef definition(QStringView unit);

} // namespace webservices::freight
