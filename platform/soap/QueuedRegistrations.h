#pragma once
// Registrations with the process-wide registries that run at the first look
// at either of them instead of when they are queued. A start-up that queues
// the bindings of hundreds of classes then costs nothing to a run that never
// calls a service, and whoever reads a registry still finds every
// registration queued before, in the order queued.
#include <functional>

namespace soap {

// Queues `registration` to run before the next look at invRegistry() or
// remTypeRegistry(). Queued registrations run once each, first queued first.
void registerOnFirstLook(std::function<void()> registration);

// Runs what is queued now; the registries' accessors call it. A call from
// inside a queued registration (which registers through the same
// accessors) returns at once. An error a registration throws reaches the
// caller that looked; the registrations queued after it stay queued.
void runQueuedRegistrations();

} // namespace soap
