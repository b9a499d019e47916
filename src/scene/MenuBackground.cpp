/*
 * Works out the box that fills the screen, from the measured values once there are any and else
 * from the display's content metrics, and lays a tinted background over it.
 */
#include "scene/MenuBackground.h"

#include "core/ScreenMetrics.h"
#include "core/TintedBackground.h"

ScreenBox menuScreenBox(const plat::Display& display) {
    ScreenBox box;
    const plat::ContentMetrics& m = display.metrics();
    if (SCR && SCR->isMeasured()) {
        box.width = SCR->SCREEN_WIDTH;
        box.height = SCR->SCREEN_HEIGHT;
        box.centerX = SCR->SCREEN_CENTER_X;
        box.centerY = SCR->SCREEN_CENTER_Y;
    } else {
        box.width = m.actualContentWidth;
        box.height = m.actualContentHeight;
        // The origin need not be zero: at -20 with a width of 360 the centre is -20 + 180 = 160.
        box.centerX = m.screenOriginX + m.actualContentWidth / 2;
        box.centerY = m.screenOriginY + m.actualContentHeight / 2;
    }
    box.top = box.centerY - box.height / 2;
    box.bottom = box.centerY + box.height / 2;
    return box;
}

double devicePixelAspect(const plat::Display& display) {
    const plat::ContentMetrics& m = display.metrics();
    // 1536 x 2048 pixels give about 1.33; a width of zero gives 0 instead of a division by it.
    return m.pixelWidth > 0 ? static_cast<double>(m.pixelHeight) / m.pixelWidth : 0;
}

plat::Ref<plat::DisplayObject> newMenuBackground(plat::Display& display, plat::Group& parent) {
    const ScreenBox s = menuScreenBox(display);
    return newTintedBackground(display, parent, {s.width, s.height, s.centerX, s.centerY});
}
