/*
 * Turns the platform's content metrics into the edges, centres and sizes kept in `screen`. Both
 * constructors end in refresh, which overwrites each field in place, so a later resize takes the
 * same path as the first measuring.
 */
#include "core/Screen.h"

#include <cmath>

#include "platform/Engine.h"

std::unique_ptr<Screen> screen;

static plat::ContentMetrics engineMetrics() {
    plat::Engine* e = plat::engine();
    return e ? e->display().metrics() : plat::ContentMetrics{};
}

ScreenArea areaAround(double centerX, double centerY, double width, double height) {
    return {centerX - width / 2, centerX + width / 2, centerY - height / 2, centerY + height / 2,
            width,               height,              centerX,              centerY};
}

Screen::Screen(const plat::ContentMetrics& metrics) { refresh(metrics); }

Screen::Screen() : Screen(engineMetrics()) {}

void Screen::refresh(const plat::ContentMetrics& m) {
    minX = m.screenOriginX;
    // Takes the overhang to be equal on both sides: content width 480 with origin -40 gives edges
    // -40 and 520.
    maxX = m.contentWidth - m.screenOriginX;
    minY = m.screenOriginY;
    maxY = m.contentHeight - m.screenOriginY;
    width = m.actualContentWidth;
    height = m.actualContentHeight;
    centerX = m.contentCenterX;
    centerY = m.contentCenterY;
    diagonal = std::sqrt(width * width + height * height);

    safe.minX = m.safeX;
    safe.minY = m.safeY;
    safe.width = m.safeWidth;
    safe.height = m.safeHeight;
    // The far edges and the centre derive from the four values just set, so those come first.
    safe.maxX = safe.minX + safe.width;
    safe.maxY = safe.minY + safe.height;
    safe.centerX = (safe.minX + safe.maxX) * 0.5;
    safe.centerY = (safe.minY + safe.maxY) * 0.5;
}
