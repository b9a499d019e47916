#pragma once
// What the menu screens share: the size of the whole screen, and the tinted
// background picture that fills it.
#include "platform/Display.h"

struct ScreenBox {
    double width = 0, height = 0, centerX = 0, centerY = 0;
    double top = 0, bottom = 0;
    // The part clear of notches and system bars; the whole screen without.
    double safeTop = 0, safeBottom = 0;
};

// SCR's measured screen, else the content area as the display reports it.
ScreenBox menuScreenBox(const plat::Display& display);

// Pixel height / pixel width of the device; tablets are below 1.5.
double devicePixelAspect(const plat::Display& display);

// images/background.jpg over the whole screen, tinted with the player's
// background tint; a tinted rectangle when the picture is missing.
plat::Ref<plat::DisplayObject> newMenuBackground(plat::Display& display, plat::Group& parent);
