#pragma once
// The offscreen pictures behind a group drawn at reduced resolution: a small
// render target the children are drawn into, and what is shown from it.
// Drawing into a cleared target leaves each pixel's colour multiplied by its
// alpha. A renderer that can blend such pixels shows the small target
// scaled; for the software renderer the pixels are read back, divided by
// their alpha, scaled up with a linear filter straight into a full-size
// texture and shown from it at 1:1. Every buffer is kept, so a steady frame allocates nothing.
#include <SDL.h>

#include "platform/sdl/LinearStretch.h"
#include "platform/sdl/SoftRaster.h"

namespace plat {

class ReducedLayer {
public:
    ReducedLayer() = default;
    ~ReducedLayer();
    ReducedLayer(const ReducedLayer&) = delete;
    ReducedLayer& operator=(const ReducedLayer&) = delete;

    // Makes (or keeps) the pictures for a small target of w x h shown over
    // fullW x fullH pixels; false when the renderer cannot make them.
    bool prepare(SDL_Renderer* renderer, int w, int h, int fullW, int fullH);
    SDL_Texture* small() const { return small_; }
    // Called while the small target is still the render target: the texture
    // to show over the whole target, nullptr when it could not be made.
    SDL_Texture* finish(SDL_Renderer* renderer);
    // Software renderer: the small picture's own pixels, for drawing into
    // them directly, and the texture to show once they are drawn (colours
    // multiplied by alpha, as drawing into the small target leaves them).
    PixelView pixels() const;
    SDL_Texture* finishFromPixels();
    // true: finish() gave the small target itself, already in a blend mode
    // for pixels multiplied by their alpha.
    bool premultiplied() const { return premultiplied_; }

private:
    void release();

    SDL_Renderer* renderer_ = nullptr;
    int w_ = 0, h_ = 0, fullW_ = 0, fullH_ = 0;
    SDL_Texture* small_ = nullptr;
    SDL_Texture* shown_ = nullptr;      // software renderer: the full-size picture
    SDL_Surface* readBack_ = nullptr;   // software renderer: the small target's pixels
    LinearStretch stretch_;             // software renderer: scales it up into shown_
    bool premultiplied_ = false;
};

}  // namespace plat
