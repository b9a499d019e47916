/*
 * Turns a picture drawn small into a full-size texture in three steps. prepare() must succeed
 * first, then the small pixels are filled, either directly through pixels() or by readSmall(), and
 * finish() converts and enlarges them. The returned texture stays owned here and is destroyed by a
 * later prepare() with other arguments.
 */
#include "platform/sdl/soft/ReducedPixels.h"


namespace plat {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

}  // namespace

ReducedPixels::~ReducedPixels() { release(); }

void ReducedPixels::release() {
    if (small_) SDL_DestroyTexture(small_);
    if (shown_) SDL_DestroyTexture(shown_);
    small_ = shown_ = nullptr;
    readBack_.reset();
    shownPixels_.reset();
    w_ = h_ = fullW_ = fullH_ = 0;
}

bool ReducedPixels::prepare(SDL_Renderer* renderer, int w, int h, int fullW, int fullH) {
    // A non-null small_ stands for all three buffers, since a partial failure releases them all;
    // the next call then tries again.
    if (renderer == renderer_ && w == w_ && h == h_ && fullW == fullW_ && fullH == fullH_ && small_) return true;
    release();
    renderer_ = renderer;
    small_ = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    shown_ = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, fullW, fullH);
    readBack_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat));
    if (!small_ || !shown_ || !readBack_) {
        release();
        return false;
    }
    SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_BLEND);
    w_ = w;
    h_ = h;
    fullW_ = fullW;
    fullH_ = fullH;
    return true;
}

PixelView ReducedPixels::pixels() const {
    if (!readBack_) return {};
    // SDL's pitch is in bytes, the view's in 32-bit pixels: 400 becomes 100.
    return PixelView{static_cast<std::uint32_t*>(readBack_->pixels), readBack_->w, readBack_->h, readBack_->pitch / 4};
}

bool ReducedPixels::readSmall(SDL_Renderer* renderer) {
    // Reads the whole current target, so one larger than w_ x h_ would overrun the buffer.
    return readBack_ && SDL_RenderReadPixels(renderer, nullptr, kFormat, readBack_->pixels, readBack_->pitch) == 0;
}

SDL_Texture* ReducedPixels::finish() {
    if (!readBack_) return nullptr;
    // Divides in place, so the pixels must be refilled before another finish().
    softUnpremultiply(pixels());
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(shown_, nullptr, &pixels, &pitch) != 0) return nullptr;
    // The software renderer hands out the same pixels at every lock: the
    // surface over them is made once.
    if (!shownPixels_ || shownPixels_->pixels != pixels || shownPixels_->pitch != pitch) {
        // This surface only borrows the texture's memory; freeing it leaves the pixels alone.
        shownPixels_.reset(SDL_CreateRGBSurfaceWithFormatFrom(pixels, fullW_, fullH_, 32, pitch, kFormat));
    }
    const bool stretched =
        shownPixels_ && SDL_SoftStretchLinear(readBack_.get(), nullptr, shownPixels_.get(), nullptr) == 0;
    SDL_UnlockTexture(shown_);
    return stretched ? shown_ : nullptr;
}

}  // namespace plat
