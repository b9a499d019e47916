#include "core/TPSTimeDisplay.h"

#include <cmath>

void TPSTimeDisplay::redraw(double ticks) {
    if (std::isnan(ticks) || ticks < 0) ticks = 0;
    // Divided once each, so whole ticks never fall a hair short of a tenth
    // (3 ticks are exactly 0.1 s). The tenths follow the real time even once
    // the whole part is capped.
    int tenths = static_cast<int>(std::fmod(std::floor(ticks * 10 / TICKS_PER_SECOND), 10.0));
    drawWhole(std::floor(ticks / TICKS_PER_SECOND), 1, WHOLE_DIGITS);
    show(5, PERIOD_PLACE, true);
    show(6, tenths + 1, true);
}
