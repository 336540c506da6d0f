#include "platform/soap/QueuedRegistrations.h"

#include <list>
#include <mutex>

namespace soap {

namespace {

struct Pending {
    QString unit; // empty: of no unit
    quint64 slot;
    std::function<void()> registration;
};

struct Queue {
    // Recursive: a registration looks at the registries it registers with.
    std::recursive_mutex mutex;
    std::list<Pending> pending; // in the order queued
    quint64 queued = 0;         // slots given so far
    bool running = false;
    quint64 runningSlot = 0;
};

Queue& queue()
{
    static Queue q;
    return q;
}

void add(QString unit, std::function<void()> registration)
{
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    // Slots are even; a registration made outside the queue between two
    // queued ones takes the odd one between them.
    q.queued += 2;
    q.pending.push_back({std::move(unit), q.queued, std::move(registration)});
}

// Runs, first queued first, what `wanted` picks.
template <class Wanted>
void run(Wanted wanted)
{
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    if (q.running || q.pending.empty())
        return;
    q.running = true;
    struct Done {
        Queue& q;
        ~Done() { q.running = false; }
    } done{q};
    for (auto it = q.pending.begin(); it != q.pending.end();) {
        if (!wanted(*it)) {
            ++it;
            continue;
        }
        // Taken off first, so that a registration that throws is not run again.
        const Pending p = std::move(*it);
        it = q.pending.erase(it);
        q.runningSlot = p.slot;
        p.registration();
    }
}

} // namespace

void registerOnFirstLook(const QString& unit, std::function<void()> registration)
{
    add(unit, std::move(registration));
}

void registerOnFirstLook(std::function<void()> registration)
{
    add(QString(), std::move(registration));
}

void runQueuedRegistrations(QStringView unit)
{
    run([unit](const Pending& p) { return p.unit.isEmpty() || p.unit == unit; });
}

void runUnitlessRegistrations()
{
    run([](const Pending& p) { return p.unit.isEmpty(); });
}

void runQueuedRegistrations()
{
    run([](const Pending&) { return true; });
}

quint64 registrationSlot()
{
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    return q.running ? q.runningSlot : q.queued + 1;
}

} // namespace soap
