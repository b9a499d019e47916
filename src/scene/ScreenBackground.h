#pragma once
// The full-screen backdrop that the menu screens share: the wooden
// background picture sized to the whole screen and tinted by the player's
// background tint.
#include "core/MeasuredScreen.h"
#include "platform/Display.h"

// "images/background.jpg" at full-screen size, centred and tinted; a
// plain tinted rectangle when the picture is missing. Empty without an
// engine.
plat::Ref<plat::DisplayObject> newScreenBackground(plat::Group& parent);
