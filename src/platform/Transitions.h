#pragma once
// Tweened transitions of display object properties, and one-shot timers.
#include <functional>
#include <optional>

#include "platform/Ref.h"
#include "platform/Types.h"

namespace plat {

class DisplayObject;

enum class Easing {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    OutBack,
    OutBounce,
    ContinuousLoop,  // there and back within one iteration
};

// Eased progress for t in 0..1 (ContinuousLoop: 0 -> 1 -> 0).
double ease(Easing e, double t);

// What to animate and how. Unset properties are left alone.
struct Tween {
    double time = 500;   // ms
    double delay = 0;    // ms before it starts
    Easing easing = Easing::Linear;
    bool delta = false;  // values are changes relative to the start values
    int iterations = 1;  // 0 or less: endless
    // Left running by cancelAll: the scene manager's own changes, whose
    // completions must run for the screen to settle.
    bool survivesCancelAll = false;
    std::optional<double> x = {}, y = {}, xScale = {}, yScale = {}, rotation = {}, alpha = {};
    std::function<void()> onComplete = {};  // after the last iteration
    std::function<void()> onStart = {};     // when the delay has run out
};

class Transitions {
public:
    virtual ~Transitions() = default;
    // Animates from the current values to the given ones.
    virtual TransitionId to(const Ref<DisplayObject>& target, Tween tween) = 0;
    // Animates from the given values to the current ones (jumps there first).
    virtual TransitionId from(const Ref<DisplayObject>& target, Tween tween) = 0;
    // Cancelling is safe at any time, inside a completion too, and an
    // unknown or finished id is ignored. Cancelled tweens do not complete.
    virtual void cancel(TransitionId id) = 0;
    // Every tween but those marked survivesCancelAll.
    virtual void cancelAll() = 0;
    virtual void cancelFor(const DisplayObject* target) = 0;
    virtual bool isRunning(TransitionId id) const = 0;
    virtual int liveTransitions() const = 0;
};

class Timers {
public:
    virtual ~Timers() = default;
    // Calls fn once, delayMs from now (at the first frame boundary at or
    // after that time).
    virtual TimerId performWithDelay(double delayMs, std::function<void()> fn) = 0;
    virtual void cancel(TimerId id) = 0;
    virtual void cancelAll() = 0;
    virtual int liveTimers() const = 0;
};

}  // namespace plat
