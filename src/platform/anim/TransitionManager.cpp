/*
 * Moves display object properties from start to end values along easing curves, one record per
 * tween. Adding a tween stores a record; each update waits out its delay, captures start values if
 * needed, writes the eased values and completes it after the last iteration. Callbacks may add or
 * cancel tweens in the middle of an update. For that reason records are only marked dead while one
 * runs, and compact removes them once it is over.
 */
#include "platform/anim/TransitionManager.h"

#include <algorithm>
#include <cmath>

#include "platform/DisplayObject.h"

namespace plat {
namespace {

// Frame times are sums of 1000/30; allow for rounding at the boundaries.
constexpr double kTimeEpsilon = 1e-6;

// The index order must match tweenValue, because animated, given, start and end all share it.
double* property(DisplayObject& o, int i) {
    switch (i) {
        case 0: return &o.x;
        case 1: return &o.y;
        case 2: return &o.xScale;
        case 3: return &o.yScale;
        case 4: return &o.rotation;
        default: return &o.alpha;
    }
}

const std::optional<double>& tweenValue(const Tween& t, int i) {
    switch (i) {
        case 0: return t.x;
        case 1: return t.y;
        case 2: return t.xScale;
        case 3: return t.yScale;
        case 4: return t.rotation;
        default: return t.alpha;
    }
}

}  // namespace

TransitionManager::TransitionManager(const FrameClock& clock, ErrorGuard& guard) : clock_(clock), guard_(guard) {
    records_.reserve(64);
}

TransitionId TransitionManager::to(const Ref<DisplayObject>& target, Tween tween) {
    return add(target, std::move(tween), false);
}

TransitionId TransitionManager::from(const Ref<DisplayObject>& target, Tween tween) {
    return add(target, std::move(tween), true);
}

TransitionId TransitionManager::add(const Ref<DisplayObject>& target, Tween tween, bool isFrom) {
    auto obj = target.weak().lock();
    // An expired target yields 0, which is never a valid id.
    if (!obj) return 0;
    Record r;
    r.id = nextId_++;
    r.target = obj;
    // The raw address lets cancelFor match records without locking the weak pointer.
    r.key = obj.get();
    r.isFrom = isFrom;
    r.createdAt = clock_.now();
    for (int i = 0; i < kProps; ++i) {
        const auto& v = tweenValue(tween, i);
        r.animated[i] = v.has_value();
        r.given[i] = v.value_or(0);
    }
    r.tween = std::move(tween);
    if (isFrom) {
        // The object jumps to the given values now; it returns to where it
        // was. Delta values are offsets from where it was.
        for (int i = 0; i < kProps; ++i) {
            if (!r.animated[i]) continue;
            double* p = property(*obj, i);
            // The end is read before the jump below overwrites the property. With x at 100 and a
            // delta of 20, the object jumps to 120 and returns to 100; without delta it jumps to
            // 20.
            r.end[i] = *p;
            r.start[i] = r.tween.delta ? *p + r.given[i] : r.given[i];
            *p = r.start[i];
        }
    }
    records_.push_back(std::move(r));
    return records_.back().id;
}

// Cancelling leaves the properties at their current values and does not run onComplete.
void TransitionManager::cancel(TransitionId id) {
    for (auto& r : records_) {
        if (r.id == id) r.dead = true;
    }
    compact();
}

void TransitionManager::cancelAll() {
    for (auto& r : records_) {
        if (!r.tween.survivesCancelAll) r.dead = true;
    }
    compact();
}

void TransitionManager::cancelFor(const DisplayObject* target) {
    for (auto& r : records_) {
        if (r.key == target) r.dead = true;
    }
    compact();
}

bool TransitionManager::isRunning(TransitionId id) const {
    return std::any_of(records_.begin(), records_.end(), [&](const Record& r) { return r.id == id && !r.dead; });
}

int TransitionManager::liveTransitions() const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [](const Record& r) { return !r.dead; }));
}

void TransitionManager::update() {
    const double now = clock_.now();
    // While this is above zero compact does nothing, so indexes below n stay valid even when a
    // callback cancels tweens. It is a counter so that a nested update does not allow compaction
    // too early.
    ++updating_;
    // Tweens added by callbacks during this pass start with the next one.
    const std::size_t n = records_.size();
    // Records are reached by index because a callback that adds a tween can reallocate the vector.
    // The locked obj keeps the target alive through its callbacks.
    for (std::size_t i = 0; i < n; ++i) {
        if (records_[i].dead) continue;
        auto obj = records_[i].target.lock();
        if (!obj) {
            records_[i].dead = true;  // target gone: dropped, never completed
            continue;
        }
        if (!records_[i].started) {
            // A tween whose delay ends within the tolerance starts now rather than a frame later.
            if (now - records_[i].createdAt - records_[i].tween.delay < -kTimeEpsilon) continue;
            begin(records_[i], *obj);  // may run onStart, which may add tweens
            // onStart may have cancelled this very tween.
            if (records_[i].dead) continue;
        }
        if (advance(records_[i], *obj, now)) finish(i);
    }
    --updating_;
    compact();
}

void TransitionManager::begin(Record& r, DisplayObject& obj) {
    r.started = true;
    // A plain tween reads its start values here, after the delay, so it picks up changes made
    // while it waited. A from tween fixed both ends when it was added.
    if (!r.isFrom) {
        for (int i = 0; i < kProps; ++i) {
            if (!r.animated[i]) continue;
            r.start[i] = *property(obj, i);
            r.end[i] = r.tween.delta ? r.start[i] + r.given[i] : r.given[i];
        }
    }
    if (r.tween.onStart) {
        auto onStart = std::move(r.tween.onStart);
        r.tween.onStart = nullptr;
        guard_.run("transition onStart", onStart);  // r is not touched after this
    }
}

bool TransitionManager::advance(Record& r, DisplayObject& obj, double now) {
    const Tween& t = r.tween;
    // Time counts from the end of the delay, not from the frame that noticed it, so a late frame
    // does not stretch the tween. The max removes a tiny negative left by the start tolerance.
    double local = std::max(0.0, now - r.createdAt - t.delay);
    // A tween without duration completes at once, even if its iterations ask for an endless run.
    if (t.time <= 0) {
        apply(r, obj, ease(t.easing, 1));
        return true;
    }
    // With time 100 and 3 iterations, local 250 gives 2 done and 50 within, so progress is 0.5;
    // local 300 gives 3 and finishes. The tolerance can make within slightly negative, which the
    // clamp below corrects.
    double iterationsDone = std::floor((local + kTimeEpsilon) / t.time);
    bool endless = t.iterations <= 0;
    if (!endless && iterationsDone >= t.iterations) {
        apply(r, obj, ease(t.easing, 1));
        return true;
    }
    double within = local - iterationsDone * t.time;
    apply(r, obj, ease(t.easing, std::clamp(within / t.time, 0.0, 1.0)));
    return false;
}

void TransitionManager::apply(const Record& r, DisplayObject& obj, double eased) const {
    for (int i = 0; i < kProps; ++i) {
        if (r.animated[i]) *property(obj, i) = r.start[i] + (r.end[i] - r.start[i]) * eased;
    }
}

void TransitionManager::finish(std::size_t index) {
    Record& r = records_[index];
    // Marked before the callback, so isRunning already reports false inside onComplete.
    r.dead = true;
    if (!r.tween.onComplete) return;
    auto onComplete = std::move(r.tween.onComplete);
    r.tween.onComplete = nullptr;
    // records_ may grow inside the callback; r is not touched after this.
    guard_.run("transition onComplete", onComplete);
}

void TransitionManager::compact() {
    if (updating_ > 0) return;
    std::erase_if(records_, [](const Record& r) { return r.dead; });
}

}  // namespace plat
