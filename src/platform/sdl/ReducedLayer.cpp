#include "platform/sdl/ReducedLayer.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;

SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Divides each pixel's colour by its alpha, in place.
void unpremultiply(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            auto channel = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = a << 24 | channel(p >> 16 & 255) << 16 | channel(p >> 8 & 255) << 8 | channel(p & 255);
        }
    }
}

}  // namespace

ReducedLayer::~ReducedLayer() { release(); }

void ReducedLayer::release() {
    if (small_) SDL_DestroyTexture(small_);
    if (shown_) SDL_DestroyTexture(shown_);
    if (readBack_) SDL_FreeSurface(readBack_);
    small_ = shown_ = nullptr;
    readBack_ = nullptr;
    w_ = h_ = fullW_ = fullH_ = 0;
}

bool ReducedLayer::prepare(SDL_Renderer* renderer, int w, int h, int fullW, int fullH) {
    if (renderer == renderer_ && w == w_ && h == h_ && fullW == fullW_ && fullH == fullH_ && small_) return true;
    release();
    renderer_ = renderer;
    small_ = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!small_) return false;
    SDL_SetTextureScaleMode(small_, SDL_ScaleModeLinear);
    premultiplied_ = SDL_SetTextureBlendMode(small_, premultipliedBlend()) == 0;
    if (!premultiplied_) {
        shown_ = SDL_CreateTexture(renderer, kFormat, SDL_TEXTUREACCESS_STREAMING, fullW, fullH);
        readBack_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat);
        if (!shown_ || !readBack_) {
            release();
            return false;
        }
        SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_BLEND);
    }
    w_ = w;
    h_ = h;
    fullW_ = fullW;
    fullH_ = fullH;
    return true;
}

PixelView ReducedLayer::pixels() const {
    if (!readBack_) return {};
    return PixelView{static_cast<std::uint32_t*>(readBack_->pixels), readBack_->w, readBack_->h, readBack_->pitch / 4};
}

SDL_Texture* ReducedLayer::finish(SDL_Renderer* renderer) {
    if (premultiplied_) return small_;
    if (SDL_RenderReadPixels(renderer, nullptr, kFormat, readBack_->pixels, readBack_->pitch) != 0) return nullptr;
    return finishFromPixels();
}

SDL_Texture* ReducedLayer::finishFromPixels() {
    if (!readBack_) return nullptr;
    unpremultiply(readBack_);
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(shown_, nullptr, &pixels, &pitch) != 0) return nullptr;
    const PixelView small = this->pixels();
    stretch_(ConstPixelView{small.data, small.width, small.height, small.pitch},
             PixelView{static_cast<std::uint32_t*>(pixels), fullW_, fullH_, pitch / 4});
    SDL_UnlockTexture(shown_);
    return shown_;
}

}  // namespace plat
