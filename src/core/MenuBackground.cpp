#include "core/MenuBackground.h"

#include "core/MeasuredScreen.h"
#include "core/Screen.h"
#include "core/TintedBackground.h"

ScreenBox menuScreenBox(const plat::Display& display) {
    const ScreenArea a = measuredScreenArea(display);
    const double safeTop = screen ? screen->safe.minY : a.minY;
    const double safeBottom = screen ? screen->safe.maxY : a.maxY;
    return {a.width, a.height, a.centerX, a.centerY, a.minY, a.maxY, safeTop, safeBottom};
}

double devicePixelAspect(const plat::Display& display) {
    const plat::ContentMetrics& m = display.metrics();
    return m.pixelWidth > 0 ? static_cast<double>(m.pixelHeight) / m.pixelWidth : 0;
}

plat::Ref<plat::DisplayObject> newMenuBackground(plat::Display& display, plat::Group& parent) {
    const ScreenBox s = menuScreenBox(display);
    return newTintedBackground(display, parent, {s.width, s.height, s.centerX, s.centerY});
}
