#pragma once
// What the menu screens share: the tinted background picture that fills the
// whole screen, and the device's shape.
#include "platform/Display.h"

// Pixel height / pixel width of the device; tablets are below 1.5.
double devicePixelAspect(const plat::Display& display);

// images/background.jpg over the whole screen, tinted with the player's
// background tint; a tinted rectangle when the picture is missing.
plat::Ref<plat::DisplayObject> newMenuBackground(plat::Display& display, plat::Group& parent);
