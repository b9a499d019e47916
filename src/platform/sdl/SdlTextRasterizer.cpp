/*
 * Renders a text's glyphs in white at window pixels and hands the result to the Text in content
 * units. rasterize() scales the font size and wrap width up by scale_, renders, pads a wrapped
 * block to its full width, uploads it and divides the sizes by scale_ again; makeHalo() then
 * builds the outline from the same surface. adopt() stamps each texture with the scale, which
 * stale() compares later.
 */
#include "platform/sdl/SdlTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace plat {

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

int ttfAlign(TextAlign a) {
    switch (a) {
        case TextAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case TextAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
        default: return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// Widens a wrapped block to the full wrap width, placed by its alignment, so
// the Text's box is the width it was given.
SurfacePtr padToWidth(SurfacePtr src, int width, TextAlign align) {
    if (!src || src->w >= width) return src;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width, src->h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return src;
    // Transparent white, not transparent black, so that linear filtering does not darken the
    // glyphs' edges.
    SDL_FillRect(out.get(), nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int spare = width - src->w;
    // With width 100 and a block of 60 pixels, spare is 40: the block starts at 0, 20 or 40 for
    // left, centre or right.
    SDL_Rect at{align == TextAlign::Left ? 0 : align == TextAlign::Center ? spare / 2 : spare, 0, src->w, src->h};
    SDL_SetSurfaceBlendMode(src.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(src.get(), nullptr, out.get(), &at);
    return out;
}

// The glyphs' coverage spread by a disc of `radius` pixels (soft at its rim),
// on a white surface `radius` larger on every side: the outline under a text.
SurfacePtr dilate(SDL_Surface* src, int radius) {
    SurfacePtr in(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!in) return nullptr;
    const int w = in->w + 2 * radius, h = in->h + 2 * radius;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            // Full weight up to the radius, then a fade over one pixel: for radius 2, an offset of
            // (2, 0) gives 1, (2, 1) about 0.76 and (2, 2) about 0.17.
            float weight = std::clamp(radius + 1.0f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            if (weight > 0) taps.push_back({dx, dy, weight});
        }
    auto alphaAt = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= in->w || y >= in->h) return 0;
        const auto* row = static_cast<const Uint32*>(in->pixels) + y * (in->pitch / 4);
        return float(row[x] >> 24);
    };
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<Uint32*>(out->pixels) + y * (out->pitch / 4);
        for (int x = 0; x < w; ++x) {
            float a = 0;
            // The strongest tap wins; a sum could pass 255 where covered pixels lie close together
            // and spill out of the alpha byte. Subtracting the radius maps the larger output back
            // onto the source.
            for (const Tap& t : taps) a = std::max(a, alphaAt(x - radius + t.dx, y - radius + t.dy) * t.weight);
            row[x] = (Uint32(std::lround(a)) << 24) | 0xFFFFFFu;
        }
    }
    return out;
}

}  // namespace

SdlTextRasterizer::SdlTextRasterizer(SDL_Renderer* renderer, std::shared_ptr<TextureRegistry> registry,
                                     FontCache& fonts)
    : renderer_(renderer), registry_(std::move(registry)), fonts_(fonts) {}

bool SdlTextRasterizer::stale(const Text& text) const {
    // An exact comparison works because adopt() copies scale_ unchanged. A text without a texture
    // is stale only when dirty.
    return text.dirty() || (text.texture && text.texture->rasterScale != scale_);
}

void SdlTextRasterizer::rasterize(Text& text) {
    ++count_;
    double wrap = text.wrapWidth();
    int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize() * scale_)));
    TTF_Font* font = fonts_.get(text.font(), pixelSize);
    if (!font) {
        text.setRaster(nullptr, wrap, text.fontSize());
        return;
    }
    if (text.text().empty()) {  // keeps its line height, so layouts do not jump
        text.setRaster(nullptr, wrap, TTF_FontHeight(font) / scale_);
        return;
    }
    int wrapPx = wrap > 0 ? std::max(1, static_cast<int>(std::lround(wrap * scale_))) : 0;
    // The alignment is state of the font, which other texts may share through the cache, so it is
    // set before each render.
    TTF_SetFontWrappedAlign(font, ttfAlign(text.align()));
    // Wrapped rendering also breaks lines at '\n' when there is no wrap width.
    SurfacePtr surface(TTF_RenderUTF8_Blended_Wrapped(font, text.text().c_str(), SDL_Color{255, 255, 255, 255},
                                                      static_cast<Uint32>(wrapPx)));
    if (wrapPx > 0) surface = padToWidth(std::move(surface), wrapPx, text.align());
    if (!surface) {
        text.setRaster(nullptr, wrap, TTF_FontHeight(font) / scale_);
        return;
    }
    SDL_Texture* raw = SDL_CreateTextureFromSurface(renderer_, surface.get());
    if (!raw) {
        text.setRaster(nullptr, wrap, surface->h / scale_);
        return;
    }
    auto tex = adopt(raw, surface->w, surface->h);
    // A wrapped text reports the width it was given, not the rounded pixels: 100.3 at scale 2 is
    // 201 pixels, which would come back as 100.5.
    double w = wrapPx > 0 ? wrap : surface->w / scale_;
    text.setRaster(std::move(tex), w, surface->h / scale_);
    if (text.haloWidth() > 0) makeHalo(text, surface.get());
}

std::shared_ptr<Texture> SdlTextRasterizer::adopt(SDL_Texture* raw, int w, int h) {
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    auto tex = std::make_shared<Texture>(raw, w, h, registry_);
    tex->rasterScale = scale_;
    return tex;
}

void SdlTextRasterizer::makeHalo(Text& text, SDL_Surface* glyphs) {
    int radius = std::max(1, static_cast<int>(std::lround(text.haloWidth() * scale_)));
    SurfacePtr halo = dilate(glyphs, radius);
    if (!halo) return;
    SDL_Texture* raw = SDL_CreateTextureFromSurface(renderer_, halo.get());
    if (!raw) return;
    text.haloTexture = adopt(raw, halo->w, halo->h);
    // The pad comes from the rounded radius, so it matches the texture's real border: a halo of
    // 1.3 at scale 2 is 3 pixels, hence 1.5.
    text.haloPad = radius / scale_;
}

}  // namespace plat
