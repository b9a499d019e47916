/*
 * Keeps one render target and rebuilds it when the renderer or the size changes; a failed prepare
 * leaves none, so the next call tries again.
 */
#include "platform/sdl/ReducedLayer.h"

namespace plat {

SDL_BlendMode ReducedLayer::blendMode() {
    // The source is added in full because its colour already carries its alpha: a half-covered
    // white pixel is stored as 0.5 and adds 0.5, plus half of what lies below.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

ReducedLayer::~ReducedLayer() { release(); }

void ReducedLayer::release() {
    if (small_) SDL_DestroyTexture(small_);
    small_ = nullptr;
    w_ = h_ = 0;
}

bool ReducedLayer::prepare(SDL_Renderer* renderer, int w, int h) {
    if (renderer == renderer_ && w == w_ && h == h_ && small_) return true;
    release();
    renderer_ = renderer;
    small_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!small_) return false;
    SDL_SetTextureScaleMode(small_, SDL_ScaleModeLinear);
    if (SDL_SetTextureBlendMode(small_, blendMode()) != 0) {
        release();
        return false;
    }
    w_ = w;
    h_ = h;
    return true;
}

}  // namespace plat
