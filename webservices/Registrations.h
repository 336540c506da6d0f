#pragma once
// Start-up and unload of the module's web-service bindings and field maps.
#include "platform/soap/Binding.h"

#include <QString>
#include <vector>

namespace webservices {

// Registers every binding unit with the process-wide SOAP registries and
// builds the JSON field maps, in the module's load order. A second call
// does nothing.
void registerAll();

// Frees the JSON field maps. The registrations stay in the process-wide
// registries (nothing unregisters them), so a later registerAll() only
// builds the maps again.
void releaseAll();

// The binding units in load order, for listings and tests.
struct UnitEntry {
    QString name;
    const soap::Binding& (*binding)();
};
const std::vector<UnitEntry>& bindingUnits();

} // namespace webservices
