#pragma once
// One-shot timers fired at frame boundaries, earliest first.
#include <functional>
#include <vector>

#include "platform/Transitions.h"
#include "platform/core/FrameClock.h"
#include "platform/events/ErrorGuard.h"

namespace plat {

class TimerQueue : public Timers {
public:
    TimerQueue(const FrameClock& clock, ErrorGuard& guard);

    TimerId performWithDelay(double delayMs, std::function<void()> fn) override;
    void cancel(TimerId id) override;
    void cancelAll() override;
    int liveTimers() const override;

    // Fires the timers that are due (frame step 2). A timer made by a timer
    // fires at a later frame, never in the same pass.
    void dispatch();

private:
    struct Entry {
        TimerId id = 0;
        double due = 0;
        std::function<void()> fn;
    };

    const FrameClock& clock_;
    ErrorGuard& guard_;
    std::vector<Entry> entries_;  // sorted by due time, then id
    TimerId nextId_ = 1;
};

}  // namespace plat
