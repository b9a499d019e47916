#pragma once
// A group drawn at reduced resolution on the software renderer, which has
// no blend mode for colours multiplied by their alpha: the small picture's
// pixels (drawn into by the CPU, or read back from a small target the
// children were drawn into), divided by their alpha and scaled up with
// SDL's linear filter straight into a full-size texture, shown from it at
// 1:1. Every buffer is kept, so a steady frame allocates nothing.
#include <SDL.h>

#include "platform/sdl/SurfacePtr.h"
#include "platform/sdl/soft/SoftRaster.h"

namespace plat {

class ReducedPixels {
public:
    ReducedPixels() = default;
    ~ReducedPixels();
    ReducedPixels(const ReducedPixels&) = delete;
    ReducedPixels& operator=(const ReducedPixels&) = delete;

    // Makes (or keeps) the pictures for a small picture of w x h shown over
    // fullW x fullH pixels; false when they cannot be made.
    bool prepare(SDL_Renderer* renderer, int w, int h, int fullW, int fullH);
    // The small picture's pixels, for the CPU to draw into (colours
    // multiplied by alpha, as drawing into a cleared target leaves them).
    PixelView pixels() const;
    // A small render target to draw the children into instead.
    SDL_Texture* small() const { return small_; }
    // Called while small() is the render target: reads it into pixels().
    bool readSmall(SDL_Renderer* renderer);
    // The texture to show at 1:1 over the whole target, made from pixels();
    // nullptr when it could not be made.
    SDL_Texture* finish();

private:
    void release();

    SDL_Renderer* renderer_ = nullptr;
    int w_ = 0, h_ = 0, fullW_ = 0, fullH_ = 0;
    SDL_Texture* small_ = nullptr;
    SDL_Texture* shown_ = nullptr;  // the full-size picture
    SurfacePtr readBack_;           // the small picture's pixels
    SurfacePtr shownPixels_;        // a surface over shown_'s locked pixels
};

}  // namespace plat
