/*
 * Gives menus the device's shape and a background sized to the measured screen.
 */
#include "core/MenuBackground.h"

#include "core/MeasuredScreen.h"
#include "core/TintedBackground.h"

double devicePixelAspect(const plat::Display& display) {
    const plat::ContentMetrics& m = display.metrics();
    // 1080 x 1920 pixels give about 1.78; a width of 0 gives 0, not a division.
    return m.pixelWidth > 0 ? static_cast<double>(m.pixelHeight) / m.pixelWidth : 0;
}

plat::Ref<plat::DisplayObject> newMenuBackground(plat::Display& display, plat::Group& parent) {
    return newTintedBackground(display, parent, measuredScreenArea(display));
}
