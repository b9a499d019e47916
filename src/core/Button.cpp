/*
 * Turns touch phases on a display object into a press, a slide-off or a completed click. attach()
 * stores the button inside the object's touch handler, which passes each event to touch(). isFocus
 * carries the press from Began to Ended, and losing it on the way means the callback is not run.
 */
#include "core/Button.h"

#include "platform/Engine.h"

Button::Button(plat::Ref<plat::DisplayObject> obj, Callback cb, ClickSound click)
    : callback(std::move(cb)), object_(std::move(obj)), click_(std::move(click)) {}

plat::Ref<Button> Button::attach(const plat::Ref<plat::DisplayObject>& obj, Callback callback, ClickSound click) {
    auto* target = obj.get();
    if (!target) return {};
    // The constructor is private, which std::make_shared could not reach.
    std::shared_ptr<Button> button(new Button(obj, std::move(callback), std::move(click)));
    target->onTouch = [button](const plat::TouchEvent& e) { return button->touch(e); };
    return plat::Ref<Button>(button);
}

bool Button::touch(const plat::TouchEvent& event) {
    if (disabled) return false;
    auto* obj = object_.get();
    if (!obj) return false;
    switch (event.phase) {
        case plat::TouchPhase::Began:
            if (!silent && click_) click_();
            if (plat::Engine* e = plat::engine()) e->events().setFocus(object_);
            isFocus = true;
            setScale(pressScale.value_or(DEFAULT_PRESS_SCALE));
            break;
        case plat::TouchPhase::Moved:
            // Sliding back on does not restore the press, since only Began sets isFocus.
            if (isFocus && !isInside(*obj, event.x, event.y)) unfocus();
            break;
        case plat::TouchPhase::Ended: {
            // Read before unfocus() clears it. The focus and scale are put back before the
            // callback runs, because the callback may remove the button.
            bool wasPressed = isFocus;
            unfocus();
            if (wasPressed && callback) {
                plat::TouchEvent released = event;
                released.target = obj;
                // A copy: the callback may drop this button (and itself).
                Callback cb = callback;
                cb(released);
            }
            break;
        }
        case plat::TouchPhase::Cancelled:
            unfocus();
            break;
    }
    return true;
}

void Button::unfocus() {
    if (!isFocus) return;
    isFocus = false;
    if (plat::Engine* e = plat::engine()) {
        // The focus is released only if this object still holds it, so a focus that has moved
        // elsewhere is not taken away.
        if (e->events().focus() == object_.get()) e->events().setFocus({});
    }
    setScale(baseScale.value_or(DEFAULT_BASE_SCALE));
}

void Button::setScale(double s) {
    if (auto* obj = object_.get()) {
        obj->xScale = s;
        obj->yScale = s;
    }
    if (auto* c = child.get()) {
        c->xScale = s;
        c->yScale = s;
    }
}

bool Button::isInside(const plat::DisplayObject& obj, double x, double y) const {
    // A touch margin takes precedence over the radius.
    if (!radius || obj.touchMargin.any()) return obj.touchBounds().contains(x, y);
    // The button's position is in its parent's units, so the touch point is
    // brought into the same units before measuring the distance.
    double lx = x, ly = y;
    if (const auto* p = obj.parent()) p->contentToLocal(x, y, lx, ly);
    double dx = lx - obj.x, dy = ly - obj.y;
    // Squares are compared, so no root is needed. With radius 30, an offset of 18 and 24 gives 324
    // + 576 = 900, which is not below 900 and so counts as outside.
    return dx * dx + dy * dy < *radius * *radius;
}
