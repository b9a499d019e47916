#pragma once
// Exact-size copies of texture regions for SDL's software renderer, which
// allocates a temporary surface for every scaled copy that is tinted or
// blended, and rebuilds a texture's blit (another allocation) whenever its
// tint, alpha or blend mode differs from its last draw. An upright image is
// drawn from a slice of its region made once at its drawn pixel size (and
// mirroring); draws of it in one frame in different states (translucent or
// not, added or blended) each get their own slice, so each keeps its state
// from frame to frame; slices idle for ten seconds are freed.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/SdlTexture.h"

namespace plat {

class SliceCache {
public:
    static constexpr std::uint32_t kWhiteTint = 0xffffff;
    explicit SliceCache(SDL_Renderer* renderer);
    ~SliceCache();
    SliceCache(const SliceCache&) = delete;
    SliceCache& operator=(const SliceCache&) = delete;

    // Counts a frame; frees the slices no frame has used for a while.
    void beginFrame();

    struct Use {
        SDL_Texture* texture = nullptr;  // draw this at 1:1; nullptr: draw the original as it is
        bool stateChanged = false;       // SDL must rebuild the slice's blit (an allocation) to draw it
        bool madeNew = false;            // a slice was made: the render target was switched and back
        bool unsettled = false;          // no slice yet: this size has not held for a second
    };
    // The texture to draw for region src of tex shown at w x h pixels,
    // mirrored as asked, tinted by tint (0xBBGGRR), which a slice holds baked
    // in, since SDL's tinted blits are several times slower than plain
    // ones. The rest of the draw state is packed in state: only what makes
    // SDL choose another blit (tinted or not, translucent or not, the blend
    // mode), since a tint or alpha that merely moves costs nothing. A large
    // fresh image (first drawn in this frame) gets its slice at once; so does a
    // second draw of a size that already has one (the background of both
    // screens of a fade). Other new sizes wait until they have held.
    Use take(const Texture& tex, const SDL_Rect& src, int w, int h, bool flipX, bool flipY, std::uint32_t tint,
             std::uint64_t state, bool fresh);

    std::size_t bytes() const { return bytes_; }
    std::size_t count() const { return slices_.size(); }

private:
    struct Key {
        std::uint64_t serial;
        int sx, sy, sw, sh, w, h;
        std::uint32_t tint;
        bool flipX, flipY;
        int occurrence;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Slice {
        SDL_Texture* texture = nullptr;  // nullptr: the original is drawn at 1:1
        std::uint64_t state = 0;
        bool stateKnown = false;
        std::uint64_t lastFrame = 0;
    };
    SDL_Texture* sliceOf(SDL_Texture* from, const SDL_Rect* src, bool opaque, int w, int h,
                         std::uint32_t tint = kWhiteTint, SDL_RendererFlip flip = SDL_FLIP_NONE);

    // A key still waiting for its slice, drawn in this frame.
    bool waitedThisFrame(const Key& key);
    struct Waiting;
    Waiting* runOf(const Key& key, bool claim);

    // Keys waiting for their slice, in a fixed table so that waiting never
    // allocates (a scale tween asks for a new size every frame).
    struct Waiting {
        std::size_t hash = 0;
        std::uint64_t frame = 0;  // the last frame that drew it
        std::uint64_t since = 0;  // the first frame of its current run
    };
    static constexpr std::size_t kWaitingSlots = 4096;
    Waiting waiting_[kWaitingSlots];

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Slice, KeyHash> slices_;
    std::uint64_t frame_ = 1;
    std::size_t bytes_ = 0;
};

}  // namespace plat
