#pragma once
// `screen`: edges, size and centre of the whole screen and of its safe area
// (the part clear of notches, rounded corners and system bars), in content
// units. Screens place their top and bottom button rows against `safe`.
#include <memory>

#include "platform/Display.h"

struct ScreenArea {
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double width = 0, height = 0;
    double centerX = 0, centerY = 0;
};

// The area of that size centred on (centerX, centerY), with its edges.
ScreenArea areaAround(double centerX, double centerY, double width, double height);

class Screen {
public:
    explicit Screen(const plat::ContentMetrics& metrics);
    // Measured from the engine's display (defaults without an engine).
    Screen();
    Screen(const Screen&) = delete;             // `safe` is shared by address
    Screen& operator=(const Screen&) = delete;

    // Re-measures in place; called by start-up's resize handler. `safe`
    // stays the same object, so references to it see the new values.
    void refresh(const plat::ContentMetrics& metrics);

    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    double width = 0, height = 0;
    double centerX = 0, centerY = 0;
    double diagonal = 0;
    ScreenArea safe;
};

extern std::unique_ptr<Screen> screen;
