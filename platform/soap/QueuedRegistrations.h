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
#include <map>
#include <vector>

namespace soap {

// Queues the registrations of binding unit `unit` (the unit its interfaces
// and types name): made before a look at one of them, or at anything that
// reads the registries whole (their records, a lookup by XML name or by
// interface name or identifier). Queued registrations run once each.
void registerOnFirstLook(const QString& unit, std::function<void()> registration);
// Queues registrations of no unit: made at the first look at either
// registry (its accessor), before anything queued later.
void registerOnFirstLook(std::function<void()> registration);

// Runs what a look at `unit` needs: the registrations of no unit and the
// unit's own, first queued first. A call from inside a queued registration (which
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

// A registry's records in the load order: the process-wide registries file
// each under the slot of the registration that made it, any other registry
// keeps the order made.
template <class Record>
class RecordsInLoadOrder {
public:
    // The slot of a record, and its position among the slot's records: a
    // place stays valid while records are added.
    using Place = std::pair<quint64, size_t>;

    explicit RecordsInLoadOrder(bool processWide) : processWide_(processWide) {}

    Place add(Record record)
    {
        const quint64 slot = processWide_ ? registrationSlot() : 0;
        std::vector<Record>& segment = segments_[slot];
        segment.push_back(std::move(record));
        stale_ = true;
        return {slot, segment.size() - 1};
    }
    const Record& at(Place place) const { return segments_.at(place.first)[place.second]; }

    template <class F>
    void forEach(F f) const
    {
        for (const auto& [slot, segment] : segments_)
            for (const Record& r : segment)
                f(r);
    }

    // All of them, end to end.
    const std::vector<Record>& all() const
    {
        if (stale_) {
            all_.clear();
            forEach([this](const Record& r) { all_.push_back(r); });
            stale_ = false;
        }
        return all_;
    }

private:
    bool processWide_;
    std::map<quint64, std::vector<Record>> segments_;
    mutable std::vector<Record> all_;
    mutable bool stale_ = false;
};

} // namespace soap
