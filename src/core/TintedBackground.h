#pragma once
// The wooden background picture, tinted by the player's background tint:
// the screens' backdrops and the dialog band all build it the same way.
#include "core/Screen.h"
#include "platform/Display.h"

// The wood picture of the theme: light boards, or dark walnut.
const char* backgroundPictureFile(bool darkTheme);

// The theme's picture ("images/background.jpg" by day) at the place, tinted by the player's background
// tint (the default tint before the user data exists); empty when the
// picture is missing.
plat::Ref<plat::Image> newTintedPicture(plat::Display& display, plat::Group& parent, const ScreenArea& place);

// The tinted picture, or a tinted rectangle of the same place when the
// picture is missing.
plat::Ref<plat::DisplayObject> newTintedBackground(plat::Display& display, plat::Group& parent,
                                                   const ScreenArea& place);
