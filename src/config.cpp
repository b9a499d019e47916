/*
 * Derives the content height from a screen's shape at the fixed content width.
 */
#include "config.h"

namespace config {

int contentHeightFor(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) return 0;
    // Multiplies in long long to avoid overflow, then divides: 540x960 gives 480 * 960 / 540 =
    // 853.
    return static_cast<int>((static_cast<long long>(kContentWidth) * pixelHeight) / pixelWidth);
}

}  // namespace config
