#pragma once
// The still bottom of the frame kept as a picture. Most screens lie on a
// full-screen background that does not move while the faint wheels above it
// turn every frame; for SDL's software renderer drawing that background costs
// as much as a third of a frame. The cache walks the stage in drawing order,
// fingerprints every object up to the first one it cannot keep (a clipping
// container, a reduced layer, a text, a circle), and once a leading run of
// them has stayed the same for a second it draws that run once into a
// frame-size texture. Later frames start from a copy of it and draw only
// what follows; any change inside the run shows in its fingerprints and the
// frame is drawn whole again. Fixed buffers: a steady frame allocates nothing.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/DisplayObject.h"
#include "platform/sdl/GeometryPainter.h"

namespace plat {

class BackdropCache {
public:
    BackdropCache(SDL_Renderer* renderer, GeometryPainter& painter);
    ~BackdropCache();
    BackdropCache(const BackdropCache&) = delete;
    BackdropCache& operator=(const BackdropCache&) = delete;

    // Draws the stage, under toPixels, into the current render target of
    // width x height pixels, which it covers (cleared to opaque black first).
    void draw(Group& stage, const Affine& toPixels, int width, int height);
    // Forgets the picture (the target changed size).
    void drop();

    // Objects the last frame took from the picture (0: drawn whole).
    int cachedObjects() const { return used_ ? cachedCount_ : 0; }
    // How many times the picture was drawn.
    int rebuilds() const { return rebuilds_; }

    static constexpr int kMaxObjects = 64;
    static constexpr int kSettleFrames = 30;

private:
    using Prints = std::array<std::uint64_t, kMaxObjects>;
    // Fingerprints the leading run of the stage into current_, count_.
    void fingerprint(Group& stage, const Affine& toPixels);
    bool walk(Group& g, const Affine& m, double alpha);
    // Draws, in drawing order, the first `count` objects of the run (after
    // false) or everything that follows them (after true).
    void drawPart(Group& g, const Affine& m, double alpha, int count, bool after, int& index);
    void rebuild(Group& stage, const Affine& toPixels, int count);
    bool cacheMatches() const;

    SDL_Renderer* renderer_;
    GeometryPainter& painter_;
    SDL_Texture* picture_ = nullptr;
    int width_ = 0, height_ = 0;
    Prints current_{}, previous_{}, cached_{};
    int count_ = 0, previousCount_ = 0, cachedCount_ = 0;
    std::uint64_t frameKey_ = 0, cachedKey_ = 0;
    int candidate_ = 0, stableFrames_ = 0;
    bool used_ = false;
    int rebuilds_ = 0;
};

}  // namespace plat
