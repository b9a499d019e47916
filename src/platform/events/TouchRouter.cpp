#include "platform/events/TouchRouter.h"

#include <cmath>

namespace plat {

TouchRouter::TouchRouter(Display& display, const FrameClock& clock, ErrorGuard& guard)
    : display_(display), clock_(clock), guard_(guard) {
    hits_.reserve(32);
}

void TouchRouter::touch(TouchPhase phase, double x, double y) {
    switch (phase) {
        case TouchPhase::Began:
            // One touch at a time: a second press ends the first one.
            if (down_) deliverTouch(TouchPhase::Cancelled, x, y);
            down_ = true;
            mayTap_ = true;
            xStart_ = x;
            yStart_ = y;
            downAt_ = clock_.now();
            deliverTouch(phase, x, y);
            break;
        case TouchPhase::Moved:
            if (!down_) return;  // the pointer moving with no finger down
            if (std::hypot(x - xStart_, y - yStart_) > kTapSlop) mayTap_ = false;
            deliverTouch(phase, x, y);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Cancelled: {
            if (!down_) return;
            down_ = false;
            bool tap = phase == TouchPhase::Ended && mayTap_ && std::hypot(x - xStart_, y - yStart_) <= kTapSlop &&
                       clock_.now() - downAt_ <= kTapMaxMs;
            deliverTouch(phase, x, y);
            if (tap) deliverTap(x, y);
            break;
        }
    }
}

void TouchRouter::objectRemoved(const DisplayObject* obj) {
    if (focus_.lock().get() == obj) focus_.reset();
}

void TouchRouter::deliverTouch(TouchPhase phase, double x, double y) {
    TouchEvent ev;
    ev.phase = phase;
    ev.x = x;
    ev.y = y;
    ev.xStart = xStart_;
    ev.yStart = yStart_;
    if (auto focused = focus_.lock()) {
        deliverTouchTo(*focused, ev);
        return;
    }
    collectHits(x, y, Want::Touch);
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        auto obj = hits_[i].lock();  // keeps it alive while its handler runs
        if (obj && deliverTouchTo(*obj, ev)) break;
    }
    hits_.clear();
}

bool TouchRouter::deliverTouchTo(DisplayObject& obj, TouchEvent ev) {
    if (!obj.onTouch) return false;
    ev.target = &obj;
    // A copy, so a handler that replaces or drops its own handler is safe.
    auto handler = obj.onTouch;
    bool handled = false;
    guard_.run("touch", [&] { handled = handler(ev); });
    return handled;
}

void TouchRouter::deliverTap(double x, double y) {
    double now = clock_.now();
    bool again = now - lastTapAt_ <= kMultiTapMs && std::hypot(x - lastTapX_, y - lastTapY_) <= kTapSlop;
    tapCount_ = again ? tapCount_ + 1 : 1;
    lastTapAt_ = now;
    lastTapX_ = x;
    lastTapY_ = y;

    TapEvent ev;
    ev.x = x;
    ev.y = y;
    ev.numTaps = tapCount_;
    collectHits(x, y, Want::Tap);
    for (std::size_t i = 0; i < hits_.size(); ++i) {
        auto obj = hits_[i].lock();
        if (!obj || !obj->onTap) continue;
        ev.target = obj.get();
        auto handler = obj->onTap;
        bool handled = false;
        guard_.run("tap", [&] { handled = handler(ev); });
        if (handled) break;
    }
    hits_.clear();
}

void TouchRouter::collectHits(double x, double y, Want want) {
    hits_.clear();
    collect(display_.systemLayer(), x, y, want);
    collect(display_.stage(), x, y, want);
}

// Appends, topmost first, every object under the point with the wanted
// handler; a group counts as hit when one of its children is. Returns
// whether obj (or something under it) was hit.
bool TouchRouter::collect(DisplayObject& obj, double x, double y, Want want) {
    if (!obj.isVisible && !obj.isHitTestable) return false;
    bool hit = false;
    Kind k = obj.kind();
    if (k == Kind::Group || k == Kind::Container) {
        // A container clips its children, so nothing outside it is hit.
        if (k == Kind::Container && !obj.hitTest(x, y)) return false;
        auto& group = static_cast<Group&>(obj);
        const auto& kids = group.children();
        for (std::size_t i = kids.size(); i-- > 0;) {
            if (kids[i] && collect(*kids[i], x, y, want)) hit = true;
        }
        if (k == Kind::Container) hit = true;
    } else {
        hit = obj.hitTest(x, y);
    }
    // A small control's touch area reaches past its drawing.
    if (!hit && obj.touchMargin.any()) hit = obj.touchBounds().contains(x, y);
    bool wanted = want == Want::Touch ? static_cast<bool>(obj.onTouch) : static_cast<bool>(obj.onTap);
    if (hit && wanted) hits_.push_back(obj.weak_from_this());
    return hit;
}

}  // namespace plat
