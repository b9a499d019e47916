#pragma once
// The whole screen as SCR measures it, so that full-width and full-height
// objects meet the screen's edges exactly; before the measuring, the
// display's actual content area.
#include "core/Screen.h"
#include "platform/Display.h"

// SCR's measured screen, else the display's actual content area.
ScreenArea measuredScreenArea(const plat::Display& display);

// The same through the engine's display; a 480 x 853 screen without an
// engine.
ScreenArea measuredScreenArea();

// The part of the screen clear of notches and system bars; the whole
// measured screen before start-up has made `screen`.
ScreenArea measuredSafeArea(const plat::Display& display);
