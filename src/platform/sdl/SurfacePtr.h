#pragma once
// An SDL surface owned by a unique_ptr.
#include <SDL.h>

#include <memory>

namespace plat {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace plat
