#pragma once
// Turned images for SDL's software renderer, whose triangles sample the
// nearest texel (a turned line or edge shows steps): an image that holds its
// turn, size and place from one frame to the next is drawn once by the CPU,
// sampled between texels, into a picture of its bounding box, which is then
// shown as an upright 1:1 copy until it moves. An image that turns every
// frame (an animation) is left to the triangles, so nothing is made for it.
// Pictures idle for ten seconds are freed.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/SdlTexture.h"
#include "platform/sdl/soft/SoftRaster.h"

namespace plat {

class TurnedSlices {
public:
    explicit TurnedSlices(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TurnedSlices();
    TurnedSlices(const TurnedSlices&) = delete;
    TurnedSlices& operator=(const TurnedSlices&) = delete;

    // Counts a frame; frees the pictures no frame has used for a while.
    void beginFrame();

    struct Use {
        SDL_Texture* texture = nullptr;  // nullptr: draw the triangles
        SDL_Rect at{0, 0, 0, 0};         // where to copy it, at 1:1
    };
    // The picture of region src of tex (its pixels given) drawn as quad
    // (target pixels), tinted by tint (0xRRGGBB).
    Use take(const Texture& tex, ConstPixelView pixels, const SDL_Rect& src, const SoftQuad& quad,
             std::uint32_t tint);

    std::size_t count() const { return slices_.size(); }

private:
    struct Key {
        std::uint64_t serial;
        int sx, sy, sw, sh;
        int ex, ey, fx, fy;  // the quad's edges in 1/64 pixels
        int subX, subY;      // its corner's place within a pixel, in eighths
        std::uint32_t tint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Slice {
        SDL_Texture* texture = nullptr;
        int dx = 0, dy = 0;  // its box's corner from the quad's corner, rounded down
        std::uint64_t lastFrame = 0;
    };
    SDL_Texture* make(ConstPixelView pixels, const SDL_Rect& src, const SoftQuad& local, int w, int h,
                      std::uint32_t tint);
    bool seenLastFrame(std::size_t hash);

    static constexpr std::size_t kSeen = 512;
    std::size_t seen_[2][kSeen] = {};  // hashes asked for in the last frame and in this one
    std::size_t seenCount_[2] = {0, 0};
    int current_ = 0;

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Slice, KeyHash> slices_;
    std::uint64_t frame_ = 1;
};

}  // namespace plat
