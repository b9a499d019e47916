#pragma once
// Measures the letterboxed content area for a screen of a given pixel size:
// 480 units wide, floor(480 * ph / pw) high, scaled uniformly to fit,
// centred across and aligned to the top.
#include "platform/Display.h"

namespace plat {

constexpr int kContentWidth = 480;

ContentMetrics measureContent(int pixelWidth, int pixelHeight, const Insets& safeInsets);

// Pixels per content unit, and the pixel position of content (0, 0).
struct ContentPlacement {
    double scale = 1;
    double offsetX = 0, offsetY = 0;
};
ContentPlacement placeContent(const ContentMetrics& m);

}  // namespace plat
