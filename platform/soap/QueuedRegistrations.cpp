#include "platform/soap/QueuedRegistrations.h"

#include <deque>
#include <mutex>

namespace soap {

namespace {

struct Queue {
    // Recursive: a registration looks at the registries it registers with.
    std::recursive_mutex mutex;
    std::deque<std::function<void()>> pending;
    bool running = false;
};

Queue& queue()
{
    static Queue q;
    return q;
}

} // namespace

void registerOnFirstLook(std::function<void()> registration)
{
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(registration));
}

void runQueuedRegistrations()
{
    Queue& q = queue();
    const std::lock_guard lock(q.mutex);
    if (q.running || q.pending.empty())
        return;
    q.running = true;
    struct Done {
        bool& running;
        ~Done() { running = false; }
    } done{q.running};
    while (!q.pending.empty()) {
        // Taken off first, so that a registration that throws is not run again.
        const std::function<void()> registration = std::move(q.pending.front());
        q.pending.pop_front();
        registration();
    }
}

} // namespace soap
