#pragma once
// A full-target picture that additive images are drawn into by the CPU and
// that is then added onto the target in one copy. Adding is the same in any
// order and saturates the same way in one step as in several, so the result
// is what drawing each image onto the target would give.
#include <SDL.h>

#include "platform/sdl/soft/SoftRaster.h"

namespace plat {

class AdditiveLayer {
public:
    AdditiveLayer() = default;
    ~AdditiveLayer();
    AdditiveLayer(const AdditiveLayer&) = delete;
    AdditiveLayer& operator=(const AdditiveLayer&) = delete;

    // Opens the picture for a target of w x h, cleared of the last use;
    // an empty view when it cannot be made.
    PixelView begin(SDL_Renderer* renderer, int w, int h);
    // Notes a rectangle drawn into since begin().
    void touched(const SDL_Rect& r);
    // Closes the picture and, with add, adds what was drawn onto the
    // current target; false when nothing was added.
    bool finish(SDL_Renderer* renderer, bool add);

private:
    void release();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int w_ = 0, h_ = 0;
    PixelView open_;
    SDL_Rect dirty_{0, 0, 0, 0};  // drawn into and not yet cleared
};

}  // namespace plat
