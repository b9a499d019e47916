#pragma once
// The full-screen backdrop that the menu screens share: the wooden
// background picture sized to the whole screen and tinted by the player's
// background tint.
#include "platform/Display.h"

struct ScreenSize {
    double width = 0, height = 0, centerX = 0, centerY = 0;
};

// SCR's measured screen, else the display's actual content area.
ScreenSize screenSize();

// "images/background.jpg" at full-screen size, centred and tinted; a
// plain tinted rectangle when the picture is missing. Empty without an
// engine.
plat::Ref<plat::DisplayObject> newScreenBackground(plat::Group& parent);
