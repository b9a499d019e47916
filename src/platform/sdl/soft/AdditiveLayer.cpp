/*
 * Lends out a streaming texture as a CPU picture and adds the drawn part onto the target. The
 * order is begin(), touched() for each rectangle drawn, then finish(). The dirty rectangle
 * outlives finish(), because the next begin() uses it to clear only what was drawn.
 */
#include "platform/sdl/soft/AdditiveLayer.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// Opaque black adds nothing; the opaque alpha makes SDL add the colour as it is.
constexpr std::uint32_t kNothing = 0xff000000u;

// Writes without clipping, so rectangles given to touched() must lie inside the picture.
void fill(PixelView v, const SDL_Rect& r) {
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* row = v.data + static_cast<std::ptrdiff_t>(y) * v.pitch;
        std::fill(row + r.x, row + r.x + r.w, kNothing);
    }
}

}  // namespace

AdditiveLayer::~AdditiveLayer() { release(); }

void AdditiveLayer::release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    renderer_ = nullptr;
    w_ = h_ = 0;
}

PixelView AdditiveLayer::begin(SDL_Renderer* renderer, int w, int h) {
    bool fresh = false;
    if (renderer != renderer_ || w != w_ || h != h_ || !texture_) {
        release();
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) return {};
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_ADD);
        renderer_ = renderer;
        w_ = w;
        h_ = h;
        fresh = true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) return {};
    // The pitch comes in bytes and the view counts pixels: 2560 bytes make 640.
    open_ = PixelView{static_cast<std::uint32_t*>(pixels), w, h, pitch / 4};
    fill(open_, fresh ? SDL_Rect{0, 0, w, h} : dirty_);
    dirty_ = SDL_Rect{0, 0, 0, 0};
    return open_;
}

void AdditiveLayer::touched(const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (dirty_.w <= 0 || dirty_.h <= 0) {
        dirty_ = r;
    } else {
        // One bounding box is kept: {0, 0, 10, 10} and {20, 5, 10, 10} become {0, 0, 30, 15}.
        SDL_UnionRect(&dirty_, &r, &dirty_);
    }
}

bool AdditiveLayer::finish(SDL_Renderer* renderer, bool add) {
    if (!open_.data) return false;
    // Unlocking comes before the copy, and also when nothing is to be added.
    SDL_UnlockTexture(texture_);
    open_ = PixelView{};
    if (!add || dirty_.w <= 0 || dirty_.h <= 0) return false;
    return SDL_RenderCopy(renderer, texture_, &dirty_, &dirty_) == 0;
}

}  // namespace plat
