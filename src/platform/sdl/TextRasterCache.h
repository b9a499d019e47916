#pragma once
// The rasters of recently drawn texts, kept by what they show. Screens are
// rebuilt on every visit and a changing number cycles through few strings,
// so most texts find their glyphs and outline here instead of being
// rendered (and their outline spread) again. Entries share their textures
// with the Text objects that use them; past the byte limit the least
// recently used go first.
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/DisplayObject.h"
#include "platform/sdl/SdlTexture.h"

namespace plat {

struct TextRasterKey {
    std::string font, text;
    int pixelSize = 0, wrapPixels = 0, haloPixels = 0;
    TextAlign align = TextAlign::Left;
    std::uint32_t haloRgb = 0;  // the outline's colour, baked into its raster
    bool operator==(const TextRasterKey&) const = default;
};

struct TextRaster {
    std::shared_ptr<Texture> texture, halo;
    double width = 0, height = 0, haloPad = 0;  // in units at the cache's scale
};

class TextRasterCache {
public:
    explicit TextRasterCache(std::size_t byteLimit) : limit_(byteLimit) {}

    // The raster stored under `key`, now the most recently used; nullptr when none.
    const TextRaster* find(const TextRasterKey& key);
    void store(const TextRasterKey& key, TextRaster raster);
    // Forgets every raster (the pixel scale changed or the renderer went).
    void clear();
    std::size_t size() const { return index_.size(); }
    std::size_t bytes() const { return bytes_; }

private:
    struct KeyHash {
        std::size_t operator()(const TextRasterKey& k) const;
    };
    using Entry = std::pair<TextRasterKey, TextRaster>;
    static std::size_t bytesOf(const TextRaster& r);
    std::size_t limit_, bytes_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<TextRasterKey, std::list<Entry>::iterator, KeyHash> index_;
};

}  // namespace plat
