/*
 * Keeps one-shot callbacks in a vector ordered by due time and runs the due ones through the error
 * guard. Scheduling inserts at the sorted position, and dispatch removes each entry before calling
 * it, so callbacks may add or cancel timers freely.
 */
#include "platform/anim/TimerQueue.h"

#include <algorithm>

namespace plat {
namespace {
constexpr double kTimeEpsilon = 1e-6;
}

TimerQueue::TimerQueue(const FrameClock& clock, ErrorGuard& guard) : clock_(clock), guard_(guard) {
    entries_.reserve(32);
}

TimerId TimerQueue::performWithDelay(double delayMs, std::function<void()> fn) {
    if (!fn) return 0;
    Entry e{nextId_++, clock_.now() + std::max(0.0, delayMs), std::move(fn)};
    // upper_bound places a new timer after those with an equal due time, so ties fire in creation
    // order.
    auto pos = std::upper_bound(entries_.begin(), entries_.end(), e.due,
                                [](double due, const Entry& x) { return due < x.due; });
    TimerId id = e.id;
    entries_.insert(pos, std::move(e));
    return id;
}

void TimerQueue::cancel(TimerId id) {
    std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
}

void TimerQueue::cancelAll() { entries_.clear(); }

int TimerQueue::liveTimers() const { return static_cast<int>(entries_.size()); }

void TimerQueue::dispatch() {
    const double now = clock_.now();
    // Ids only grow, so this bound keeps a zero-delay timer made by a callback out of the current
    // pass.
    const TimerId lastBefore = nextId_ - 1;
    for (;;) {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.due <= now + kTimeEpsilon && e.id <= lastBefore;
        });
        // Entries are sorted by due time: once one is not due, none later is.
        if (it == entries_.end() || it->due > now + kTimeEpsilon) break;
        auto fn = std::move(it->fn);
        entries_.erase(it);
        guard_.run("timer", fn);
    }
}

}  // namespace plat
