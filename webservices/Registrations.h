#pragma once
// Start-up and unload of the module's web-service bindings and field maps.
#include "webservices/BindingUnit.h"

#include <QStringView>
#include <vector>

namespace webservices {

// Registers every binding unit with the process-wide SOAP registries, in the
// module's load order, and builds the JSON field maps. A second call does
// nothing. Each unit's bindings are queued (soap::registerOnFirstLook) and
// made when a look at the registries needs them: building them is most of
// the start-up's own work, a run that calls no service never needs them,
// and a call of one service needs its own unit's alone.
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
