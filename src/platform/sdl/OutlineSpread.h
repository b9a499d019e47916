#pragma once
// The soft outline under a text: its glyphs' coverage spread by a disc.
#include <SDL.h>

#include "platform/sdl/SurfacePtr.h"

namespace plat {

// A surface of colour rgb (0xRRGGBB) `radius` pixels larger than `src` on
// every side whose alpha is, at each pixel, the largest coverage of `src`
// within the disc of `radius` around it, weighted down over the disc's last
// pixel (so the rim is soft). nullptr when a surface cannot be made.
SurfacePtr spreadOutline(SDL_Surface* src, int radius, Uint32 rgb = 0xFFFFFF);

}  // namespace plat
