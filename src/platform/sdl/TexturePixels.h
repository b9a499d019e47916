#pragma once
// CPU copies of textures' pixels for what the CPU draws itself on the
// software renderer. A texture's pixels are read back once, when first
// asked for, and dropped once no frame has asked for them for a while.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "platform/sdl/SoftRaster.h"
#include "platform/sdl/SurfacePtr.h"
#include "platform/sdl/SdlTexture.h"

namespace plat {

class TexturePixels {
public:
    explicit TexturePixels(SDL_Renderer* renderer) : renderer_(renderer) {}

    // Counts a frame; drops the copies no frame has used for a while.
    void beginFrame();
    // The pixels of tex as ARGB8888, at level halvings of its size (each
    // pixel the alpha-weighted mean of four), so that an image drawn much
    // smaller is sampled from a copy near its drawn size, which reads fewer
    // memory lines and shimmers less; empty (data nullptr) when they cannot
    // be read. Reading them switches the render target and back (and resets
    // its clip rectangle).
    ConstPixelView of(const Texture& tex, int level = 0);
    std::size_t count() const { return copies_.size(); }

private:
    struct Copy {
        SurfacePtr pixels;
        std::uint64_t lastFrame = 0;
    };
    SurfacePtr readBack(const Texture& tex);
    static SurfacePtr halve(const SDL_Surface& from);

    SDL_Renderer* renderer_;
    std::unordered_map<std::uint64_t, Copy> copies_;  // by texture serial and level
    std::uint64_t frame_ = 1;
};

}  // namespace plat
