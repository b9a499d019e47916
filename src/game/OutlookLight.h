#pragma once
// The practice outlook beside the counters: a round light whose colour and
// marks tell the best result still reachable. One peg is green with one
// dot, two yellow with two dots, three orange with three, more red with a
// bar; while the answer is being worked out the light is grey and its three
// dots blink in turn. The marks carry the meaning without the colour.
#include <array>

#include "platform/Display.h"

class OutlookLight {
public:
    enum class State { Thinking, One, Two, Three, More };
    static constexpr double RADIUS = 13;

    OutlookLight(plat::Group& parent, double x, double y);
    ~OutlookLight();
    OutlookLight(const OutlookLight&) = delete;
    OutlookLight& operator=(const OutlookLight&) = delete;

    // 1, 2, 3, or anything above for "more".
    void showBest(int pegs);
    void showThinking();
    // One frame of the thinking blink.
    void update(int frameCount);
    void destroy();

    State state() const { return state_; }
    const plat::Ref<plat::Group>& group() const { return group_; }
    // The marks shown now: dots, or the bar for "more".
    int visibleMarks() const;

private:
    void show(State state);

    State state_ = State::Thinking;
    plat::Ref<plat::Group> group_;
    plat::Ref<plat::Circle> lamp_;
    std::array<plat::Ref<plat::Circle>, 3> dots_;
    plat::Ref<plat::Rect> bar_;
};
