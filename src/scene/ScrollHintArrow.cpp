/*
 * Builds a small button turned to point down inside a box, and bobs the box with a looping tween.
 * start, stop and destroy share one transition id, where 0 means no animation. Box and button can
 * both be empty after construction, so the methods test them before use.
 */
#include "scene/ScrollHintArrow.h"

#include "core/GameUI.h"
#include "platform/Engine.h"

ScrollHintArrow::ScrollHintArrow(plat::Group& parent, double x, double y, double buttonSide) : restY_(y) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    // For a 64-wide back button the box is 0.7 * 64 = 44.8 on a side.
    const double side = BOX_SCALE * buttonSide;
    box_ = e->display().newContainer(parent, side, side);
    plat::Container* box = box_.get();
    if (!box) return;
    box->x = x;
    box->y = y;
    if (!GUI) return;
    arrow_ = GUI->makeButton(*box, "back64", 0, 0, nullptr);
    if (Button* a = arrow_.get()) {
        if (plat::DisplayObject* o = a->object().get()) o->rotation = -90;
    }
}

ScrollHintArrow::~ScrollHintArrow() { destroy(); }

void ScrollHintArrow::start() {
    plat::Engine* e = plat::engine();
    plat::Container* box = box_.get();
    if (!e || !box) return;
    stop();
    // A cancelled tween can leave the box part way down, so it is put back for the loop to start
    // from rest.
    box->y = restY_;
    box->xScale = box->yScale = 1;
    animation_ = e->transitions().to(box_, plat::Tween{.time = CYCLE_MS,
                                                       .easing = plat::Easing::ContinuousLoop,
                                                       .iterations = 0,
                                                       .y = restY_ + DROP,
                                                       .xScale = GROW,
                                                       .yScale = GROW});
}

void ScrollHintArrow::stop() {
    if (plat::Engine* e = plat::engine(); e && animation_) e->transitions().cancel(animation_);
    animation_ = 0;
}

bool ScrollHintArrow::isAnimating() const {
    plat::Engine* e = plat::engine();
    return e && animation_ && e->transitions().isRunning(animation_);
}

void ScrollHintArrow::destroy() {
    // Cancels the tween while the box it moves still exists.
    stop();
    if (GUI) GUI->destroyButton(arrow_);
    arrow_.reset();
    if (plat::Container* box = box_.get()) box->removeSelf();
    box_.reset();
}

void ScrollHintArrow::follow(double offset) {
    plat::Container* box = box_.get();
    if (!box) return;
    if (offset < HIDE_BELOW) box->isVisible = false;
    else if (offset > HIDE_BELOW) box->isVisible = true;
}
