/*
 * Answers from the best source at hand on each call: SCR once it has been measured, then a
 * display's metrics, then fixed numbers.
 */
#include "core/MeasuredScreen.h"

#include "core/ScreenMetrics.h"
#include "platform/Engine.h"

namespace {

ScreenArea measured() {
    return areaAround(SCR->SCREEN_CENTER_X, SCR->SCREEN_CENTER_Y, SCR->SCREEN_WIDTH, SCR->SCREEN_HEIGHT);
}

}  // namespace

ScreenArea measuredScreenArea(const plat::Display& display) {
    if (SCR && SCR->isMeasured()) return measured();
    const plat::ContentMetrics& m = display.metrics();
    // The origin counts too: with origin -40 and width 560 the centre is 240, the edges -40 and
    // 520.
    return areaAround(m.screenOriginX + m.actualContentWidth / 2, m.screenOriginY + m.actualContentHeight / 2,
                      m.actualContentWidth, m.actualContentHeight);
}

ScreenArea measuredScreenArea() {
    if (SCR && SCR->isMeasured()) return measured();
    if (plat::Engine* e = plat::engine()) return measuredScreenArea(e->display());
    return areaAround(240, 426.5, 480, 853);
}

ScreenArea measuredSafeArea(const plat::Display& display) {
    return screen ? screen->safe : measuredScreenArea(display);
}
