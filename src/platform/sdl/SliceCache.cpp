/*
 * Keeps texture regions already scaled and mirrored to their drawn size, so that repeated draws
 * can reuse them. beginFrame() advances the frame count that take() stamps on each entry it hands
 * out, and that stamp tells a slice taken in this frame from a free one, so the count has to move
 * on between frames. On a miss take() has make() render the slice, within a byte budget. A Use
 * returned early carries no slice.
 */
#include "platform/sdl/SliceCache.h"

#include <functional>

namespace plat {

namespace {

constexpr std::uint64_t kIdleFrames = 60;            // two seconds at 30 frames a second
constexpr std::uint64_t kSweepEvery = 30;            // frames between sweeps for idle slices
constexpr std::size_t kMaxBytes = 64u * 1024 * 1024;  // beyond it images draw as they are
constexpr int kMaxOccurrences = 512;

}  // namespace

std::size_t SliceCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>{}(k.serial);
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.occurrence, (k.flipX ? 1 : 0) | (k.flipY ? 2 : 0)}) {
        h ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
}

SliceCache::SliceCache(SDL_Renderer* renderer) : renderer_(renderer) { slices_.reserve(256); }

SliceCache::~SliceCache() {
    for (auto& [key, slice] : slices_) {
        // A null texture marks an entry that stands for the original itself, which its Texture
        // owns and frees.
        if (slice.texture) SDL_DestroyTexture(slice.texture);
    }
}

void SliceCache::beginFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    for (auto it = slices_.begin(); it != slices_.end();) {
        // A slice last used in frame 30 survives the sweep at 90, as 30 + 60 is not below 90, and
        // goes at 120.
        if (it->second.lastFrame + kIdleFrames < frame_) {
            if (it->second.texture) {
                SDL_DestroyTexture(it->second.texture);
                bytes_ -= 4u * static_cast<std::size_t>(it->first.w) * static_cast<std::size_t>(it->first.h);
            }
            it = slices_.erase(it);
        } else {
            ++it;
        }
    }
}

SliceCache::Use SliceCache::take(const Texture& tex, const SDL_Rect& src, int w, int h, bool flipX, bool flipY,
                                 std::uint64_t state) {
    Use use;
    if (w <= 0 || h <= 0) return use;
    // Serials are not reused, so slices of a destroyed texture cannot match a newer one; they go
    // idle and are swept.
    Key key{tex.serial(), src.x, src.y, src.w, src.h, w, h, flipX, flipY, 0};
    // The n-th draw of the same region at the same size in a frame takes the
    // n-th slice, so draws that differ in tint never share one.
    auto it = slices_.find(key);
    // A third identical draw finds occurrences 0 and 1 stamped with this frame and settles on 2.
    while (it != slices_.end() && it->second.lastFrame == frame_ && key.occurrence < kMaxOccurrences) {
        ++key.occurrence;
        it = slices_.find(key);
    }
    if (it != slices_.end() && it->second.lastFrame == frame_) return use;
    if (it == slices_.end()) {
        // The whole image, unmirrored at its own size, needs no copy. Only the first such draw may
        // use the original; later ones need a texture of their own to carry their state.
        const bool asItIs = key.occurrence == 0 && !flipX && !flipY && src.x == 0 && src.y == 0 &&
                            src.w == tex.width() && src.h == tex.height() && w == tex.width() && h == tex.height();
        Slice slice;
        if (!asItIs) {
            const std::size_t size = 4u * static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
            // A 1024 x 1024 slice takes 4 MiB, so sixteen fill the budget. A refusal stores
            // nothing, so a later draw tries again.
            if (bytes_ + size > kMaxBytes) return use;
            slice.texture = make(tex, src, w, h, flipX, flipY);
            if (!slice.texture) return use;
            bytes_ += size;
            use.madeNew = true;
        }
        it = slices_.emplace(key, slice).first;
    }
    Slice& s = it->second;
    s.lastFrame = frame_;
    use.texture = s.texture ? s.texture : tex.sdl();
    use.stateChanged = !s.stateKnown || s.state != state;
    s.state = state;
    s.stateKnown = true;
    return use;
}

SDL_Texture* SliceCache::make(const Texture& tex, const SDL_Rect& src, int w, int h, bool flipX, bool flipY) {
    SDL_Texture* original = tex.sdl();
    SDL_Texture* slice = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!slice) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, slice);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The pixels themselves, scaled with the original's filter: no tint, no blending.
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    // The original is shared with other draws, so its blend mode, tint and alpha are saved here
    // and put back after the copy.
    SDL_GetTextureBlendMode(original, &mode);
    SDL_GetTextureColorMod(original, &r, &g, &b);
    SDL_GetTextureAlphaMod(original, &a);
    SDL_SetTextureBlendMode(original, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(original, 255, 255, 255);
    SDL_SetTextureAlphaMod(original, 255);
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, original, &src, nullptr, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureBlendMode(original, mode);
    SDL_SetTextureColorMod(original, r, g, b);
    SDL_SetTextureAlphaMod(original, a);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(slice, SDL_BLENDMODE_BLEND);
    return slice;
}

}  // namespace plat
