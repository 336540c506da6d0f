#pragma once
// Start-up and unload of the module's web-service bindings and field maps.
#include "webservices/BindingUnit.h"

#include <QStringView>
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

// The binding units in load order; the list owns them for the life of the
// process.
const std::vector<std::unique_ptr<BindingUnit>>& bindingUnits();

// The binding of the unit of that name; throws soap::Error for an unknown one.
const soap::Binding& binding(QStringView unit);

} // namespace webservices
