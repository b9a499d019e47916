#pragma once
// Runs tweens of display object properties against the engine clock. A
// tween holds its target weakly: a removed target drops its tweens without
// completing them and is never kept alive by them.
#include <array>
#include <memory>
#include <vector>

#include "platform/Transitions.h"
#include "platform/core/FrameClock.h"
#include "platform/events/ErrorGuard.h"

namespace plat {

class TransitionManager : public Transitions {
public:
    TransitionManager(const FrameClock& clock, ErrorGuard& guard);

    TransitionId to(const Ref<DisplayObject>& target, Tween tween) override;
    TransitionId from(const Ref<DisplayObject>& target, Tween tween) override;
    void cancel(TransitionId id) override;
    void cancelAll() override;
    void cancelFor(const DisplayObject* target) override;
    bool isRunning(TransitionId id) const override;
    int liveTransitions() const override;

    // Advances every running tween to the clock's time (frame step 4).
    void update();

private:
    static constexpr int kProps = 6;  // x, y, xScale, yScale, rotation, alpha
    using Values = std::array<double, kProps>;

    struct Record {
        TransitionId id = 0;
        std::weak_ptr<DisplayObject> target;
        const DisplayObject* key = nullptr;  // for cancelFor; never dereferenced
        Tween tween;
        std::array<bool, kProps> animated{};
        Values given{};       // the values named in the tween
        Values start{}, end{};
        double createdAt = 0;
        bool isFrom = false;
        bool started = false;
        bool dead = false;
    };

    TransitionId add(const Ref<DisplayObject>& target, Tween tween, bool isFrom);
    void begin(Record& r, DisplayObject& obj);
    // Returns true when the tween has finished all its iterations.
    bool advance(Record& r, DisplayObject& obj, double now);
    void apply(const Record& r, DisplayObject& obj, double eased) const;
    void finish(std::size_t index);
    void compact();

    const FrameClock& clock_;
    ErrorGuard& guard_;
    std::vector<Record> records_;
    TransitionId nextId_ = 1;
    int updating_ = 0;
};

}  // namespace plat
