#pragma once
// A push button made from any display object: press feedback by scale, a
// click on press, the action on release, and only when the finger stayed on
// the button from press to release.
//
// The button state is owned by the object's touch handler, so it lives
// exactly as long as the object; callers hold a Ref<Button>, which turns
// empty when the object is removed.
#include <functional>
#include <optional>

#include "platform/DisplayObject.h"
#include "platform/Events.h"
#include "platform/Ref.h"

class Button : public std::enable_shared_from_this<Button> {
public:
    using Callback = std::function<void(const plat::TouchEvent&)>;
    using ClickSound = std::function<void()>;

    static constexpr double DEFAULT_BASE_SCALE = 1;
    static constexpr double DEFAULT_PRESS_SCALE = 1.1;

    // Wraps obj and registers the touch handler on it.
    static plat::Ref<Button> attach(const plat::Ref<plat::DisplayObject>& obj, Callback callback, ClickSound click);

    // Absent: press feedback only, no action.
    Callback callback;
    bool silent = false;
    // true: touches pass through to what lies below; the look is unchanged.
    bool disabled = false;
    std::optional<double> baseScale;   // scale at rest; absent means 1
    std::optional<double> pressScale;  // scale while pressed; absent means 1.1
    // Takes the button's scale whenever the button's scale changes.
    plat::Ref<plat::DisplayObject> child;
    // Set for round buttons: the slide-off test is a circle of this radius
    // around the button's position instead of its bounds.
    std::optional<double> radius;
    bool isFocus = false;

    // The object that is the button; empty once it is removed.
    const plat::Ref<plat::DisplayObject>& object() const { return object_; }

    // The touch handler: true when handled (always, unless disabled).
    bool touch(const plat::TouchEvent& event);
    // Ends a press: releases the focus and returns to the resting scale.
    void unfocus();

private:
    Button(plat::Ref<plat::DisplayObject> obj, Callback cb, ClickSound click);
    void setScale(double s);
    bool isInside(const plat::DisplayObject& obj, double x, double y) const;

    plat::Ref<plat::DisplayObject> object_;
    ClickSound click_;
};
