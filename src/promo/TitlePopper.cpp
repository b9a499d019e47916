/*
 * Builds a banner and its label in one group, parks the group below the screen and turns a press
 * and release on it into one callback. The constructor only places things; run() starts the slide
 * and the touch listener, and destroy() undoes both. The slide and the listener both hold `this`,
 * so the destructor goes through destroy(), which can be repeated because it clears every handle
 * it has used.
 */
#include "promo/TitlePopper.h"

#include "core/AudioManager.h"
#include "core/MeasuredScreen.h"
#include "platform/Engine.h"

TitlePopper::TitlePopper(plat::Group* parent, AdSpec spec, Callback cb)
    : adspec(std::move(spec)), callback(std::move(cb)) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    plat::Display& display = e->display();
    group = display.newGroup(parent ? *parent : display.stage());
    plat::Group* g = group.get();
    if (!g) return;
    image = display.newImageRect(*g, adspec.filename, BANNER_W, BANNER_H);
    text = display.newImageRect(*g, LABEL_IMAGE, LABEL_W, LABEL_H);
    if (plat::Image* label = text.get()) label->y = LABEL_DY;
    const ScreenArea s = measuredScreenArea(display);
    g->x = s.centerX;
    g->y = s.maxY + HIDDEN_BELOW;
}

TitlePopper::~TitlePopper() { destroy(); }

double TitlePopper::restingY() const {
    plat::Engine* e = plat::engine();
    // The group's y is the banner's middle, so half the banner stays above the edge: a bottom at
    // 480 gives 480 - 37.5 = 442.5.
    return e ? measuredScreenArea(e->display()).maxY - BANNER_H / 2 : 0;
}

void TitlePopper::run() {
    plat::Engine* e = plat::engine();
    plat::Group* g = group.get();
    if (!e || !g) return;
    // A second run() replaces the slide instead of leaving two moving the same group.
    e->transitions().cancel(slide_);
    slide_ = e->transitions().to(group, plat::Tween{.time = SLIDE_MS,
                                                    .delay = SLIDE_DELAY_MS,
                                                    .easing = plat::Easing::OutBack,
                                                    .y = restingY(),
                                                    .onComplete = [this] { slide_ = 0; }});
    g->onTouch = [this](const plat::TouchEvent& event) { return touch(event); };
}

void TitlePopper::destroy() {
    plat::Engine* e = plat::engine();
    if (e && slide_) e->transitions().cancel(slide_);
    slide_ = 0;
    if (plat::Group* g = group.get()) {
        g->onTouch = nullptr;
        // Focus is given up only if this group holds it; another object's touch goes on
        // undisturbed.
        if (e && e->events().focus() == g) e->events().setFocus({});
        g->removeSelf();
    }
    group.reset();
    image.reset();
    text.reset();
    pressed_ = false;
}

bool TitlePopper::touch(const plat::TouchEvent& event) {
    if (disabled) return false;
    plat::Group* g = group.get();
    if (!g) return false;
    switch (event.phase) {
        case plat::TouchPhase::Began:
            if (!silent && AUD) AUD->playSound("click");
            press();
            break;
        case plat::TouchPhase::Moved:
            // Sliding off the banner ends the press for good: coming back does not press again,
            // and the Ended that follows calls nothing.
            if (pressed_ && !g->contentBounds().contains(event.x, event.y)) release();
            break;
        case plat::TouchPhase::Ended: {
            // Read before release(), which clears the flag.
            const bool wasPressed = pressed_;
            release();
            if (wasPressed && callback) {
                plat::TouchEvent released = event;
                released.target = g;
                Callback cb = callback;  // the callback may destroy this popper
                // From here on no member may be touched, since the popper may be gone.
                cb(released);
            }
            break;
        }
        case plat::TouchPhase::Cancelled:
            release();
            break;
    }
    return true;
}

void TitlePopper::press() {
    if (plat::Engine* e = plat::engine()) e->events().setFocus(group);
    pressed_ = true;
    if (plat::Group* g = group.get()) g->xScale = g->yScale = PRESS_SCALE;
}

void TitlePopper::release() {
    plat::Engine* e = plat::engine();
    plat::Group* g = group.get();
    if (e && g && e->events().focus() == g) e->events().setFocus({});
    pressed_ = false;
    if (g) g->xScale = g->yScale = 1;
}
