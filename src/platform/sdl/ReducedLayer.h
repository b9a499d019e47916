#pragma once
// The small render target behind a group drawn at reduced resolution.
// Drawing into a cleared target leaves each pixel's colour multiplied by
// its alpha; the target's blend mode takes such pixels as they are when it
// is shown scaled over the whole target. Kept from frame to frame, so a
// steady frame allocates nothing.
#include <SDL.h>

namespace plat {

class ReducedLayer {
public:
    ReducedLayer() = default;
    ~ReducedLayer();
    ReducedLayer(const ReducedLayer&) = delete;
    ReducedLayer& operator=(const ReducedLayer&) = delete;

    // Makes (or keeps) the small target of w x h; false when the renderer
    // cannot make it or cannot blend colours multiplied by their alpha.
    bool prepare(SDL_Renderer* renderer, int w, int h);
    SDL_Texture* small() const { return small_; }
    // The blend mode for colours multiplied by their alpha.
    static SDL_BlendMode blendMode();

private:
    void release();

    SDL_Renderer* renderer_ = nullptr;
    int w_ = 0, h_ = 0;
    SDL_Texture* small_ = nullptr;
};

}  // namespace plat
