#pragma once
// A GPU (or software) texture owned by shared handles. The display keeps a
// registry of live textures so it can free them all before its renderer goes,
// even when game code still holds an image sheet.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "platform/sdl/SurfacePtr.h"

namespace plat {

class Texture;

class TextureRegistry {
public:
    // Frees every SDL texture still alive; later textures are empty.
    void releaseAll();
    bool alive() const { return alive_; }
    // Bytes held by the live textures, at four bytes a pixel.
    double bytesInUse() const;

private:
    friend class Texture;
    std::unordered_set<Texture*> live_;
    bool alive_ = true;
};

class Texture {
public:
    Texture(SDL_Texture* texture, int width, int height, std::shared_ptr<TextureRegistry> registry);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    SDL_Texture* sdl() const { return texture_; }
    // Unique for the life of the process, unlike the address: caches of
    // derived pixels are keyed by it.
    std::uint64_t serial() const { return serial_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Texts: pixels per content unit the raster was made at.
    double rasterScale = 1;
    // Every pixel fully opaque (an image without an alpha channel).
    bool opaque = false;
    // Its pixels as ARGB8888 when kept from loading or capturing (for what
    // the CPU draws or saves itself), nullptr otherwise.
    const SDL_Surface* pixels() const { return pixels_.get(); }
    void keepPixels(SurfacePtr pixels) { pixels_ = std::move(pixels); }

private:
    friend class TextureRegistry;
    void release();
    SDL_Texture* texture_;
    std::uint64_t serial_;
    int width_, height_;
    std::shared_ptr<TextureRegistry> registry_;
    SurfacePtr pixels_;
};

}  // namespace plat
