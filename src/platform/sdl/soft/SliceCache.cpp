#include "platform/sdl/soft/SliceCache.h"

#include "platform/sdl/soft/PlainCopy.h"

namespace plat {

namespace {

constexpr std::uint64_t kIdleFrames = 300;           // ten seconds at 30 frames a second
constexpr std::uint64_t kSweepEvery = 30;            // frames between sweeps for idle slices
constexpr std::size_t kMaxBytes = 64u * 1024 * 1024;  // beyond it images draw as they are
constexpr int kMaxOccurrences = 512;
constexpr std::uint64_t kSettleFrames = 30;          // a size held this long gets its slice
constexpr int kFreshArea = 64 * 64;                  // fresh images this large are sliced at once
constexpr std::size_t kProbes = 8;                   // slots tried for a waiting key

}  // namespace

std::size_t SliceCache::KeyHash::operator()(const Key& k) const {
    // Every field mixed in turn (a splitmix step each), so keys that differ
    // in one field only still spread over the whole range.
    std::uint64_t h = k.serial;
    auto mix = [&h](std::uint64_t v) {
        h += v + 0x9e3779b97f4a7c15ull;
        h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ull;
        h = (h ^ (h >> 27)) * 0x94d049bb133111ebull;
        h ^= h >> 31;
    };
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.occurrence, (k.flipX ? 1 : 0) | (k.flipY ? 2 : 0),
                  static_cast<int>(k.tint)}) {
        mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)));
    }
    return static_cast<std::size_t>(h);
}

SliceCache::SliceCache(SDL_Renderer* renderer) : renderer_(renderer) { slices_.reserve(256); }

SliceCache::~SliceCache() {
    for (auto& [key, slice] : slices_) {
        if (slice.texture) SDL_DestroyTexture(slice.texture);
    }
}

void SliceCache::beginFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    for (auto it = slices_.begin(); it != slices_.end();) {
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
                                 std::uint32_t tint, std::uint64_t state, bool fresh) {
    Use use;
    if (w <= 0 || h <= 0) return use;
    Key key{tex.serial(), src.x, src.y, src.w, src.h, w, h, tint, flipX, flipY, 0};
    // Draws of the same region at the same size in one state share a slice
    // (a list of like items); a draw in another state in the same frame
    // takes the next one, so that each keeps its state from frame to frame
    // and SDL never rebuilds a blit back and forth.
    auto it = slices_.find(key);
    const Slice* sibling = nullptr;  // an earlier occurrence of this size with a slice
    while (key.occurrence < kMaxOccurrences &&
           (it != slices_.end() ? it->second.lastFrame == frame_ : waitedThisFrame(key))) {
        if (it != slices_.end()) {
            if (it->second.state == state) break;
            if (!sibling) sibling = &it->second;
        }
        ++key.occurrence;
        it = slices_.find(key);
    }
    const bool sizeHeld = sibling != nullptr;
    if (it == slices_.end()) {
        const bool asItIs = key.occurrence == 0 && tint == kWhiteTint && !flipX && !flipY && src.x == 0 && src.y == 0 &&
                            src.w == tex.width() && src.h == tex.height() && w == tex.width() && h == tex.height();
        // A slice is made only for a size held for a second, not for every
        // step of a scale tween; until then a fixed table counts the frames.
        // Drawn as triangles, a large image costs far more than its slice, so
        // a fresh one is sliced at once, as is one drawn as it is (no copy
        // to make); small scaled ones (a burst of sparks, each growing) wait.
        const bool atOnce = sizeHeld || (fresh && (asItIs || w * h >= kFreshArea));
        if (!atOnce) {
            Waiting* run = runOf(key, true);
            if (!run) {
                use.unsettled = true;  // the table is full around it: draw it as it comes
                return use;
            }
            if (run->frame + 1 < frame_) run->since = frame_;  // a new run of frames
            run->frame = frame_;
            if (frame_ - run->since < kSettleFrames) {
                use.unsettled = true;
                return use;
            }
        }
        Slice slice;
        if (!asItIs) {
            const std::size_t size = 4u * static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
            if (bytes_ + size > kMaxBytes) return use;
            const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
            slice.texture = sibling && sibling->texture
                                ? sliceOf(sibling->texture, nullptr, tex.opaque, w, h)
                                : sliceOf(tex.sdl(), &src, tex.opaque, w, h, tint, static_cast<SDL_RendererFlip>(flip));
            if (!slice.texture) return use;
            bytes_ += size;
            use.madeNew = true;
        }
        it = slices_.emplace(key, slice).first;
    } else if (it->second.lastFrame == frame_ && it->second.state != state) {
        return use;  // more occurrences than the cache keeps
    }
    Slice& s = it->second;
    s.lastFrame = frame_;
    use.texture = s.texture ? s.texture : tex.sdl();
    use.stateChanged = !s.stateKnown || s.state != state;
    s.state = state;
    s.stateKnown = true;
    return use;
}

bool SliceCache::waitedThisFrame(const Key& key) {
    const Waiting* run = runOf(key, false);
    return run && run->frame == frame_;
}

// The key's entry in the waiting table, found by probing a few slots past
// its own so that keys sharing a slot do not restart each other's runs. With
// claim, a free or stale slot is taken for a key not yet in the table.
SliceCache::Waiting* SliceCache::runOf(const Key& key, bool claim) {
    const std::size_t hash = KeyHash{}(key);
    Waiting* free = nullptr;
    for (std::size_t i = 0; i < kProbes; ++i) {
        Waiting& slot = waiting_[(hash + i) % kWaitingSlots];
        if (slot.hash == hash && slot.frame + 1 >= frame_) return &slot;
        if (!free && slot.frame + 1 < frame_) free = &slot;  // no key drew through it last frame
    }
    if (!claim || !free) return nullptr;
    free->hash = hash;
    free->frame = 0;
    free->since = frame_;
    return free;
}

// A slice of w x h with region src of from (all of it when nullptr),
// scaled with its filter, tinted and mirrored, copied unblended. Made from
// a slice already made, it is a copy at 1:1 instead of scaling and tinting
// the original again.
SDL_Texture* SliceCache::sliceOf(SDL_Texture* from, const SDL_Rect* src, bool opaque, int w, int h,
                                 std::uint32_t tint, SDL_RendererFlip flip) {
    // An opaque image's slice has no alpha channel, which SDL blits faster
    // when it fades.
    const Uint32 format = opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
    SDL_Texture* slice = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!slice) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, slice);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    plainCopy(renderer_, from, src, nullptr, tint, flip);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(slice, SDL_BLENDMODE_BLEND);
    return slice;
}

}  // namespace plat
