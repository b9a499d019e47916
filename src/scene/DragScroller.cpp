/*
 * Moves a page with the finger through touches on an invisible rectangle. Both limits start at 0,
 * which pins the page until setLimits() gives it room, and touches count only between attach() and
 * detach(). A lifted finger, a cancelled touch, detach() and the destructor all finish through
 * endDrag().
 */
#include "scene/DragScroller.h"

#include <algorithm>

#include "core/ScrollLimit.h"
#include "platform/Engine.h"

double DragScroller::lowerLimit(double pageHeight, double screenHeight, double screenBottom, double buttonsTop) {
    // With the screen ending at 480 and the buttons starting at 408, the band is 72 + 120 = 192,
    // so a page of 600 counts as 792.
    const double bottomBand = (screenBottom - buttonsTop) + BOTTOM_MARGIN;
    return lowestScrollY(pageHeight + bottomBand, 0, screenHeight);
}

DragScroller::DragScroller(plat::Group& parent, plat::Ref<plat::Group> page, double centerX, double centerY,
                           double width, double height)
    : page_(std::move(page)) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    surface_ = e->display().newRect(parent, centerX, centerY, width, height);
    if (plat::Rect* r = surface_.get()) {
        r->x = centerX;
        r->y = centerY;
        r->isVisible = false;
        // Keeps the rectangle open to touches although it isn't drawn.
        r->isHitTestable = true;
    }
}

DragScroller::~DragScroller() { detach(); }

void DragScroller::setLimits(double lower, double upper) {
    // std::clamp needs lower <= upper. A lower limit of 50 with an upper one of 0 becomes 0, and
    // the page stays put.
    lower_ = std::min(lower, upper);
    upper_ = upper;
}

void DragScroller::attach() {
    if (plat::Rect* r = surface_.get())
        r->onTouch = [this](const plat::TouchEvent& event) { return touch(event); };
}

void DragScroller::detach() {
    // Must come with the handler's removal: the touch's end would no longer arrive to finish the
    // drag.
    endDrag();
    if (plat::Rect* r = surface_.get()) r->onTouch = nullptr;
}

bool DragScroller::isAttached() const {
    const plat::Rect* r = surface_.get();
    return r && r->onTouch;
}

bool DragScroller::touch(const plat::TouchEvent& event) {
    plat::Group* page = page_.get();
    if (!page) return true;
    switch (event.phase) {
        case plat::TouchPhase::Began:
            // Keep the whole drag, even when the finger crosses a button.
            if (plat::Engine* e = plat::engine()) e->events().setFocus(surface_);
            startOffset_ = page->y;
            startY_ = event.y;
            dragging_ = true;
            break;
        case plat::TouchPhase::Moved:
            if (!dragging_) break;
            // Measured from the touch-down, not from the last move: offset -100 and a finger going
            // from 300 to 250 give -150, held at -120 if that is the lower limit. A finger that
            // has overshot must come back as far before the page follows.
            page->y = std::clamp(startOffset_ + (event.y - startY_), lower_, upper_);
            if (onDrag) onDrag(page->y);
            break;
        case plat::TouchPhase::Ended:
        case plat::TouchPhase::Cancelled:
            endDrag();
            break;
    }
    return true;
}

void DragScroller::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    plat::Engine* e = plat::engine();
    if (e && e->events().focus() == surface_.get()) e->events().setFocus({});
}
