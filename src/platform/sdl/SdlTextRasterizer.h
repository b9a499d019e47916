#pragma once
// Rasterises Text objects with SDL_ttf at the window's pixel scale, so texts
// stay sharp in a large window. A Text's raster is rebuilt only when its
// text, size, outline or the scale changes, and texts that show the same
// thing share one raster from the cache.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/DisplayObject.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlTexture.h"
#include "platform/sdl/TextRasterCache.h"

namespace plat {

class SdlTextRasterizer : public TextRasterizer {
public:
    SdlTextRasterizer(SDL_Renderer* renderer, std::shared_ptr<TextureRegistry> registry, FontCache& fonts);

    void rasterize(Text& text) override;
    void measure(Text& text) override;
    // True when the text's raster is out of date for the current scale.
    bool stale(const Text& text) const;

    void setScale(double pixelsPerUnit);
    double scale() const { return scale_; }
    int rasterizations() const { return count_; }
    // Rasters actually rendered (the rest came from the cache).
    int renders() const { return renders_; }

private:
    int pixelSize(const Text& text) const;
    TextRasterKey keyOf(const Text& text) const;
    std::shared_ptr<Texture> adopt(SDL_Texture* raw, int w, int h);
    void makeHalo(TextRaster& raster, const Text& text, const SDL_Surface& glyphs, int wrapPx, int radius,
                  std::uint32_t rgb);
    void apply(Text& text, const TextRaster& raster) const;

    SDL_Renderer* renderer_;
    std::shared_ptr<TextureRegistry> registry_;
    FontCache& fonts_;
    double scale_ = 1;
    int count_ = 0;
    int renders_ = 0;
    // Enough for a few screens' texts and a running clock's recent values.
    TextRasterCache cache_{8u << 20};
    // Widths in pixels of lines measured, by font, pixel size and string.
    static constexpr std::size_t kMaxWidths = 4096;
    std::unordered_map<std::string, int> widths_;
};

}  // namespace plat
