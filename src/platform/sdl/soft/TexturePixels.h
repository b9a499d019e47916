#pragma once
// The pixels of textures for what the CPU draws itself on the software
// renderer: the pixels an image kept from loading, and halved copies of
// them made when first asked for and dropped once no frame has asked for
// them for a while. Nothing is read back from the renderer.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "platform/sdl/soft/SoftRaster.h"
#include "platform/sdl/SurfacePtr.h"
#include "platform/sdl/SdlTexture.h"

namespace plat {

class TexturePixels {
public:
    TexturePixels() = default;

    // Counts a frame; drops the copies no frame has used for a while.
    void beginFrame();
    // The pixels of tex as ARGB8888, at level halvings of its size (each
    // pixel the alpha-weighted mean of four), so that an image drawn much
    // smaller is sampled from a copy near its drawn size, which reads fewer
    // memory lines and shimmers less; empty (data nullptr) when the texture
    // kept no pixels.
    ConstPixelView of(const Texture& tex, int level = 0);
    std::size_t count() const { return copies_.size(); }

private:
    struct Copy {
        SurfacePtr pixels;
        std::uint64_t lastFrame = 0;
    };
    static SurfacePtr halve(const SDL_Surface& from);

    std::unordered_map<std::uint64_t, Copy> copies_;  // by texture serial and level
    std::uint64_t frame_ = 1;
};

}  // namespace plat
