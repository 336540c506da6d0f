#pragma once
// Registrations with the process-wide registries that are made when a look
// needs them instead of when they are queued. A start-up that queues the
// bindings of hundreds of classes then costs nothing to a run that never
// calls a service, and a call of one service costs the registrations of
// its own unit only. Whoever reads a registry still finds every
// registration queued before it, in the order queued, whatever order the
// looks made them in.
#include <QString>
#include <QtGlobal>
#include <functional>

namespace soap {

// Queues the registrations of binding unit `unit` (the unit its interfaces
// and types name): made before a look at one of them, or at anything that
// reads the registries whole (their records, a lookup by XML name or by
// interface name or identifier). Queued registrations run once each.
void registerOnFirstLook(const QString& unit, std::function<void()> registration);
// Queues registrations of no unit: made at the first look at either
// registry (its accessor), before anything queued later.
void registerOnFirstLook(std::function<void()> registration);

// Runs what a look at `unit` needs: the registrations of no unit queued so
// far, then the unit's own. A call from inside a queued registration (which
// registers through the same registries) returns at once. An error a
// registration throws reaches the caller that looked; it is not run again,
// and the registrations queued after it stay queued.
void runQueuedRegistrations(QStringView unit);
// Runs what the accessors need: the registrations of no unit.
void runUnitlessRegistrations();
// Runs everything queued, in the order queued.
void runQueuedRegistrations();

// The place in the load order of a registration being made now: that of
// the queued registration running, else one after everything queued so
// far. The process-wide registries keep their records in this order.
quint64 registrationSlot();

} // namespace soap
