#pragma once
// Routes the one touch to display objects: hit-testing from the top of the
// system layer, then the stage, down; touch focus; and taps, which are
// detected on release and go only to objects with a tap handler.
#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/core/FrameClock.h"
#include "platform/events/ErrorGuard.h"

namespace plat {

class TouchRouter {
public:
    // A release counts as a tap when the finger stayed this close to the
    // press (content units) and was down no longer than this.
    static constexpr double kTapSlop = 12;
    static constexpr double kTapMaxMs = 1000;
    // Taps this close in time and place count up numTaps.
    static constexpr double kMultiTapMs = 350;

    TouchRouter(Display& display, const FrameClock& clock, ErrorGuard& guard);

    void touch(TouchPhase phase, double x, double y);
    void setFocus(const Ref<DisplayObject>& obj) { focus_ = obj.weak(); }
    DisplayObject* focus() const { return focus_.lock().get(); }
    // Called for each object of a subtree that is being removed.
    void objectRemoved(const DisplayObject* obj);

private:
    enum class Want { Touch, Tap };

    void deliverTouch(TouchPhase phase, double x, double y);
    bool deliverTouchTo(DisplayObject& obj, TouchEvent ev);
    void deliverTap(double x, double y);
    void collectHits(double x, double y, Want want);
    bool collect(DisplayObject& obj, double x, double y, Want want);

    Display& display_;
    const FrameClock& clock_;
    ErrorGuard& guard_;
    std::weak_ptr<DisplayObject> focus_;
    std::vector<std::weak_ptr<DisplayObject>> hits_;

    bool down_ = false;
    bool mayTap_ = false;
    double xStart_ = 0, yStart_ = 0, downAt_ = 0;
    double lastTapAt_ = -1e9, lastTapX_ = 0, lastTapY_ = 0;
    int tapCount_ = 0;
};

}  // namespace plat
