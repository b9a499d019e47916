/*
 * Keeps ready-made pictures of turned images, keyed by source region, edges, place within a pixel
 * and tint. take() answers from slices_, or on a miss asks whether the same key was wanted in the
 * last frame; only then does make() draw the quad on the CPU and upload it. beginFrame() has to
 * run once per frame, since it swaps the two lists of hashes that this test compares and frees
 * idle pictures.
 */
#include "platform/sdl/soft/TurnedSlices.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/SurfacePtr.h"

namespace plat {

namespace {

constexpr std::uint64_t kIdleFrames = 300;  // ten seconds at 30 frames a second
constexpr std::uint64_t kSweepEvery = 30;
constexpr int kMaxSide = 512;  // larger turned images stay triangles

// Rounding lets edges that differ by less than a step share a key: 1.5 and 1.501 both give 96.
int sixtyFourths(float v) { return static_cast<int>(std::lround(v * 64.0f)); }

}  // namespace

std::size_t TurnedSlices::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.serial);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.ex, k.ey, k.fx, k.fy, k.subX, k.subY, static_cast<int>(k.tint)}) {
        h ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

TurnedSlices::~TurnedSlices() {
    // The map holds bare pointers, so the textures are destroyed by hand, which has to happen
    // while the renderer still exists.
    for (auto& [key, slice] : slices_) SDL_DestroyTexture(slice.texture);
}

void TurnedSlices::beginFrame() {
    ++frame_;
    // The list filled during the last frame becomes the one searched; the older one is emptied by
    // its count alone and refilled.
    current_ ^= 1;
    seenCount_[current_] = 0;
    if (frame_ % kSweepEvery != 0) return;
    std::erase_if(slices_, [this](auto& entry) {
        if (entry.second.lastFrame + kIdleFrames >= frame_) return false;
        SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

bool TurnedSlices::seenLastFrame(std::size_t hash) {
    const std::size_t* last = seen_[current_ ^ 1];
    const bool seen = std::find(last, last + seenCount_[current_ ^ 1], hash) != last + seenCount_[current_ ^ 1];
    // Recorded whether seen or not, so the next frame can find it. Past 512 entries a hash is
    // dropped, and that image merely stays with the triangles for longer.
    if (seenCount_[current_] < kSeen) seen_[current_][seenCount_[current_]++] = hash;
    return seen;
}

TurnedSlices::Use TurnedSlices::take(const Texture& tex, ConstPixelView pixels, const SDL_Rect& src,
                                     const SoftQuad& quad, std::uint32_t tint) {
    const float x0 = std::floor(quad.x0), y0 = std::floor(quad.y0);
    // The whole-pixel position is left out: a corner at 10.3 and one at 42.3 both have subX 2 and
    // share a picture, so a move by whole pixels makes nothing new. subX and subY run from 0 to 8,
    // as 0.97 rounds up to 8.
    const Key key{tex.serial(),
                  src.x,
                  src.y,
                  src.w,
                  src.h,
                  sixtyFourths(quad.x1 - quad.x0),
                  sixtyFourths(quad.y1 - quad.y0),
                  sixtyFourths(quad.x3 - quad.x0),
                  sixtyFourths(quad.y3 - quad.y0),
                  static_cast<int>(std::lround((quad.x0 - x0) * 8)),
                  static_cast<int>(std::lround((quad.y0 - y0) * 8)),
                  tint};
    auto it = slices_.find(key);
    if (it == slices_.end()) {
        // Only hashes are compared here, so a collision could at worst make a picture a frame
        // early; slices_ itself compares whole keys.
        if (!seenLastFrame(KeyHash{}(key))) return {};
        // The box around the quad, from its corner's pixel.
        const float xs[4] = {quad.x0, quad.x1, quad.x3, quad.x1 + quad.x3 - quad.x0};
        const float ys[4] = {quad.y0, quad.y1, quad.y3, quad.y1 + quad.y3 - quad.y0};
        const int left = static_cast<int>(std::floor(*std::min_element(xs, xs + 4)));
        const int top = static_cast<int>(std::floor(*std::min_element(ys, ys + 4)));
        const int w = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4))) - left;
        const int h = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4))) - top;
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return {};
        const SoftQuad local{quad.x0 - left, quad.y0 - top, quad.x1 - left, quad.y1 - top, quad.x3 - left, quad.y3 - top};
        SDL_Texture* texture = make(pixels, src, local, w, h, tint);
        if (!texture) return {};
        // The offset is kept from the corner's whole pixel. A corner at 100.3 with its box
        // starting at 92 stores dx = -8; met again at 140.3, the picture goes to 132.
        it = slices_.emplace(key, Slice{texture, left - static_cast<int>(x0), top - static_cast<int>(y0), 0}).first;
    }
    Slice& s = it->second;
    s.lastFrame = frame_;
    int w = 0, h = 0;
    SDL_QueryTexture(s.texture, nullptr, nullptr, &w, &h);
    return Use{s.texture, SDL_Rect{static_cast<int>(x0) + s.dx, static_cast<int>(y0) + s.dy, w, h}};
}

// Drawn over clear pixels, blending leaves colours multiplied by their
// alpha; divided back, they are what SDL blends.
SDL_Texture* TurnedSlices::make(ConstPixelView pixels, const SDL_Rect& src, const SoftQuad& local, int w, int h,
                                std::uint32_t tint) {
    SurfacePtr picture(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!picture) return nullptr;
    SDL_FillRect(picture.get(), nullptr, 0);
    const PixelView view{static_cast<std::uint32_t*>(picture->pixels), w, h, picture->pitch / 4};
    // The tint has no alpha of its own, so the picture is drawn at full strength and holds no
    // fade.
    const SDL_Color colour{static_cast<Uint8>(tint >> 16), static_cast<Uint8>(tint >> 8), static_cast<Uint8>(tint), 255};
    softDrawQuad(view, SDL_Rect{0, 0, w, h}, pixels, src, local, colour, SoftBlend::Blend, SoftSample::Linear);
    softUnpremultiply(view);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, picture.get());
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace plat
