/*
 * Scrolls a column of entries by finger and lets it glide after a flick. Touches on the dragger
 * reach touch(), which moves the column during a drag and records the press and release in the
 * momentum. On each frame enterFrame() decays that velocity and moves the column by what is left.
 * Drag and glide both clamp to limits that recalcLimits() derives from the column's height, so the
 * limits must be refreshed when the height changes. Nothing reacts until addEventListeners() is
 * called.
 */
#include "game/VerticalScrollPanel.h"

#include <algorithm>
#include <cmath>

#include "core/ScrollLimit.h"
#include "platform/Engine.h"

// --- momentum -----------------------------------------------------------

void VerticalScrollPanel::Momentum::reset() {
    pressTime = releaseTime = 0;
    pressY = releaseY = 0;
    deltaTime = deltaY = 0;
    velocityY = 0;
}

void VerticalScrollPanel::Momentum::recordPress(double now, double y) {
    pressTime = now;
    pressY = y;
}

// Finger up means panel up, hence the minus sign: 50 units upwards in 100 ms gives deltaY -50 and
// velocityY 0.5.
void VerticalScrollPanel::Momentum::recordRelease(double now, double y) {
    releaseTime = now;
    releaseY = y;
    deltaTime = releaseTime - pressTime;
    // Press and release can carry the same time, and the velocity below divides by this.
    if (deltaTime <= 0) deltaTime = 1;
    if (deltaTime < MAX_FLICK_MS) {
        deltaY = releaseY - pressY;
        velocityY = -deltaY / deltaTime;
    } else {
        // A slow drag: the panel stays where the finger left it.
        velocityY = 0;
    }
}

void VerticalScrollPanel::Momentum::update() {
    velocityY *= friction;
    // Repeated decay alone would not reach 0 for a long time; this cut-off ends the glide. From
    // 0.5 the 16th update gives about 0.093, which becomes 0.
    if (std::abs(velocityY) < MIN_VELOCITY) velocityY = 0;
}

// --- panel --------------------------------------------------------------

VerticalScrollPanel::VerticalScrollPanel(plat::Group* group) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    plat::Display& display = e->display();
    // Without a group the two live on the stage until the caller moves them.
    plat::Group& parent = group ? *group : display.stage();
    panel = display.newGroup(parent);
    const plat::ContentMetrics& m = display.metrics();
    dragger = display.newRect(parent, m.contentCenterX, m.contentCenterY, m.contentWidth, m.contentHeight);
    if (plat::Rect* d = dragger.get()) {
        d->isVisible = false;
        d->isHitTestable = true;
        d->name = "scrollDragger";
    }
}

VerticalScrollPanel::~VerticalScrollPanel() { destroy(); }

double VerticalScrollPanel::now() {
    plat::Engine* e = plat::engine();
    return e ? e->getTimer() : 0.0;
}

void VerticalScrollPanel::insert(const plat::Ref<plat::DisplayObject>& entry, EntryDestroy destroy) {
    plat::Group* p = panel.get();
    if (!p || !entry) return;
    items_.push_back({entry, std::move(destroy)});
    // Goes in before the limits are computed, since they come from the column's height. An entry
    // moved or resized later needs another recalcLimits().
    p->insert(entry);
    recalcLimits();
}

double VerticalScrollPanel::getHeight() const {
    const plat::Group* p = panel.get();
    return p ? p->height() : 0.0;
}

void VerticalScrollPanel::recalcLimits() {
    maxScrollY = 0;
    plat::Engine* e = plat::engine();
    const double contentHeight = e ? e->display().metrics().contentHeight : 0.0;
    const double h = getHeight();
    minScrollY = lowestScrollY(h, 0, contentHeight);
}

// std::clamp needs minScrollY to be no greater than maxScrollY, which recalcLimits() sets to 0.
double VerticalScrollPanel::clamp(double y) const { return std::clamp(y, minScrollY, maxScrollY); }

void VerticalScrollPanel::scrollTo(double y) {
    if (plat::Group* p = panel.get()) p->y = clamp(y);
}

void VerticalScrollPanel::enforceLimits() {
    if (plat::Group* p = panel.get()) p->y = clamp(p->y);
}

void VerticalScrollPanel::addEventListeners() {
    plat::Engine* e = plat::engine();
    if (!e) return;
    if (plat::Rect* d = dragger.get(); d && !touchDropped_)
        d->onTouch = [this](const plat::TouchEvent& ev) { return touch(ev); };
    // The id doubles as the registered flag, so a repeated call does not add a second glide step
    // per frame.
    if (!frameListener_)
        frameListener_ = e->events().addFrameListener([this](const plat::FrameEvent& ev) { enterFrame(ev); });
}

void VerticalScrollPanel::removeEventListeners() {
    if (plat::Rect* d = dragger.get()) d->onTouch = nullptr;
    // Stays set, so a later addEventListeners() restores only the frame listener.
    touchDropped_ = true;
    releaseFocus();
    isDragging = false;
    if (frameListener_) {
        if (plat::Engine* e = plat::engine()) e->events().removeFrameListener(frameListener_);
    }
    frameListener_ = 0;
}

void VerticalScrollPanel::releaseFocus() {
    if (hasFocus) {
        plat::Engine* e = plat::engine();
        // Focus is cleared only while the dragger still holds it, so another object's focus
        // survives.
        if (e && e->events().focus() == dragger.get()) e->events().setFocus({});
    }
    hasFocus = false;
}

bool VerticalScrollPanel::touch(const plat::TouchEvent& event) {
    plat::Group* p = panel.get();
    switch (event.phase) {
        case plat::TouchPhase::Began:
            if (plat::Engine* e = plat::engine()) e->events().setFocus(dragger);
            hasFocus = true;
            // Moves are measured from this position and the touch's start, not added up: from 0, a
            // finger going from 200 to 150 scrolls to -50.
            yStart = p ? p->y : 0.0;
            momentum.recordPress(now(), event.y);
            isDragging = true;
            break;
        case plat::TouchPhase::Moved:
            // The column follows the finger one to one.
            if (isDragging && hasFocus) scrollTo(yStart + (event.y - event.yStart));
            break;
        case plat::TouchPhase::Ended:
            releaseFocus();
            isDragging = false;
            momentum.recordRelease(now(), event.y);
            break;
        case plat::TouchPhase::Cancelled:
            releaseFocus();
            isDragging = false;
            momentum.reset();  // no glide after a cancelled touch
            break;
    }
    return true;
}

// Decay comes before the step, so a release at 0.5 first moves the panel 0.45 * 30 = 13.5 units
// up.
void VerticalScrollPanel::enterFrame(const plat::FrameEvent&) {
    momentum.update();
    if (momentum.velocityY == 0) return;
    if (plat::Group* p = panel.get()) {
        p->y -= momentum.velocityY * GLIDE_MS_PER_FRAME;
        enforceLimits();
    }
}

void VerticalScrollPanel::destroy() {
    removeEventListeners();
    // Moved out first: an entry's clean-up must not find itself in the list.
    std::vector<Item> items = std::move(items_);
    // A moved-from vector has unspecified contents; clearing makes it surely empty.
    items_.clear();
    for (Item& item : items) {
        if (item.destroy) item.destroy();
        // Looked up only after the entry's own clean-up, which may already have removed the
        // object.
        if (plat::DisplayObject* o = item.object.get()) {
            o->onTap = nullptr;
            o->removeSelf();
        }
    }
    if (plat::Group* p = panel.get()) p->removeSelf();
    if (plat::Rect* d = dragger.get()) d->removeSelf();
    panel.reset();
    dragger.reset();
}
