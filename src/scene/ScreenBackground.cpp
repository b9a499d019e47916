#include "scene/ScreenBackground.h"

#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "platform/Engine.h"

ScreenSize screenSize() {
    if (SCR && SCR->isMeasured())
        return {SCR->SCREEN_WIDTH, SCR->SCREEN_HEIGHT, SCR->SCREEN_CENTER_X, SCR->SCREEN_CENTER_Y};
    plat::Engine* e = plat::engine();
    if (!e) return {};
    const plat::ContentMetrics& m = e->display().metrics();
    return {m.actualContentWidth, m.actualContentHeight, m.actualContentWidth / 2, m.actualContentHeight / 2};
}

void applyScreenTint(plat::DisplayObject& object) {
    if (USR) {
        USR->applyBackgroundTint(object);
        return;
    }
    const auto t = UserRecord{}.backgroundTint;
    object.fill = {static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2]), 1};
}

plat::Ref<plat::DisplayObject> newScreenBackground(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    plat::Display& display = e->display();
    const ScreenSize s = screenSize();
    plat::Ref<plat::DisplayObject> back = display.newImageRect(parent, "images/background.jpg", s.width, s.height);
    // Without the picture the tint alone still gives the screen its colour.
    if (!back) back = display.newRect(parent, 0, 0, s.width, s.height);
    if (plat::DisplayObject* b = back.get()) {
        b->x = s.centerX;
        b->y = s.centerY;
        applyScreenTint(*b);
    }
    return back;
}
