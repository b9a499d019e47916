/*
 * Works out the screen's size and centre and builds the shared tinted backdrop from them.
 */
#include "scene/ScreenBackground.h"

#include "core/ScreenMetrics.h"
#include "core/TintedBackground.h"
#include "platform/Engine.h"

ScreenSize screenSize() {
    if (SCR && SCR->isMeasured())
        return {SCR->SCREEN_WIDTH, SCR->SCREEN_HEIGHT, SCR->SCREEN_CENTER_X, SCR->SCREEN_CENTER_Y};
    plat::Engine* e = plat::engine();
    if (!e) return {};
    const plat::ContentMetrics& m = e->display().metrics();
    // The origin is added because the area need not start at 0: an origin of -20 and a width of
    // 360 put the centre at 160.
    return {m.actualContentWidth, m.actualContentHeight, m.screenOriginX + m.actualContentWidth / 2,
            m.screenOriginY + m.actualContentHeight / 2};
}

plat::Ref<plat::DisplayObject> newScreenBackground(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    const ScreenSize s = screenSize();
    return newTintedBackground(e->display(), parent, {s.width, s.height, s.centerX, s.centerY});
}
