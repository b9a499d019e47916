#pragma once
// The letterboxed content area. Its size is fixed once, at start: 480 units
// wide and floor(480 * ph / pw) high for the screen the game starts on. A
// screen of any other shape (a resized window) shows it whole, scaled
// uniformly, centred across and aligned to the top; the rest of the screen
// is bars, still in content coordinates (x below 0 or past 480, y past the
// content height).
#include "platform/Display.h"

namespace plat {

struct ContentSize {
    double width = 0, height = 0;
};

// The content size asked for on a screen of this pixel size.
ContentSize contentSizeFor(int pixelWidth, int pixelHeight);
// The content size of a phone held upright, whatever way it is held at start:
// the screen's short side is its width. A phone started sideways lays out the
// same content as one turned after start, letterboxed.
ContentSize uprightContentSizeFor(int pixelWidth, int pixelHeight);

// The fixed content area measured on a screen of the given pixel size.
ContentMetrics measureContent(int pixelWidth, int pixelHeight, const ContentSize& content, const Insets& safeInsets);
// The same, with the content size that this screen itself asks for (the start).
ContentMetrics measureContent(int pixelWidth, int pixelHeight, const Insets& safeInsets);

// Pixels per content unit, and the pixel position of content (0, 0): the
// one transform for drawing and, inverted, for touches.
struct ContentPlacement {
    double scale = 1;
    double offsetX = 0, offsetY = 0;
};
ContentPlacement placeContent(const ContentMetrics& m);

}  // namespace plat
