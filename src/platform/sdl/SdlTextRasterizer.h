#pragma once
// Rasterises Text objects with SDL_ttf at the window's pixel scale, so texts
// stay sharp in a large window. One raster per Text, rebuilt only when the
// text, its size or the scale changes.
#include <SDL.h>

#include <memory>

#include "platform/DisplayObject.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlTexture.h"

namespace plat {

class SdlTextRasterizer : public TextRasterizer {
public:
    SdlTextRasterizer(SDL_Renderer* renderer, std::shared_ptr<TextureRegistry> registry, FontCache& fonts);

    void rasterize(Text& text) override;
    // True when the text's raster is out of date for the current scale.
    bool stale(const Text& text) const;

    void setScale(double pixelsPerUnit) { scale_ = pixelsPerUnit; }
    double scale() const { return scale_; }
    int rasterizations() const { return count_; }

private:
    std::shared_ptr<Texture> adopt(SDL_Texture* raw, int w, int h);
    void makeHalo(Text& text, SDL_Surface* glyphs);

    SDL_Renderer* renderer_;
    std::shared_ptr<TextureRegistry> registry_;
    FontCache& fonts_;
    double scale_ = 1;
    int count_ = 0;
};

}  // namespace plat
