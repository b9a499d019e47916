/*
 * Finds the screen rectangle from the best source at hand: SCR once measured, else the display's
 * metrics, else fixed numbers. Each source supplies only size and centre, and withEdges derives
 * the edges from them.
 */
#include "core/MeasuredScreen.h"

#include "core/ScreenMetrics.h"
#include "platform/Engine.h"

namespace {

ScreenArea withEdges(ScreenArea a) {
    a.minX = a.centerX - a.width / 2, a.maxX = a.centerX + a.width / 2;
    a.minY = a.centerY - a.height / 2, a.maxY = a.centerY + a.height / 2;
    return a;
}

// Dereferences SCR unchecked; both callers test it first.
ScreenArea measured() {
    ScreenArea a;
    a.width = SCR->SCREEN_WIDTH, a.height = SCR->SCREEN_HEIGHT;
    a.centerX = SCR->SCREEN_CENTER_X, a.centerY = SCR->SCREEN_CENTER_Y;
    return withEdges(a);
}

}  // namespace

ScreenArea measuredScreenArea(const plat::Display& display) {
    if (SCR && SCR->isMeasured()) return measured();
    const plat::ContentMetrics& m = display.metrics();
    ScreenArea a;
    a.width = m.actualContentWidth, a.height = m.actualContentHeight;
    // An origin of -20 and a width of 360 give centre 160, hence edges -20 and 340.
    a.centerX = m.screenOriginX + a.width / 2, a.centerY = m.screenOriginY + a.height / 2;
    return withEdges(a);
}

ScreenArea measuredScreenArea() {
    if (SCR && SCR->isMeasured()) return measured();
    if (plat::Engine* e = plat::engine()) return measuredScreenArea(e->display());
    ScreenArea a;
    a.width = 480, a.height = 853, a.centerX = 240, a.centerY = 426.5;
    return withEdges(a);
}
