#include "platform/sdl/SdlTextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plat {

namespace {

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

}  // namespace

SdlTextRasterizer::SdlTextRasterizer(SDL_Renderer* renderer, std::shared_ptr<TextureRegistry> registry,
                                     FontCache& fonts)
    : renderer_(renderer), registry_(std::move(registry)), fonts_(fonts) {}

bool SdlTextRasterizer::stale(const Text& text) const {
    // An exact comparison works because adopt() copies scale_ unchanged. A text without a texture
    // is stale only when dirty.
    return text.dirty() || (text.texture && text.texture->rasterScale != scale_);
}

int SdlTextRasterizer::pixelSize(const Text& text) const {
    return std::max(1, static_cast<int>(std::lround(text.fontSize() * scale_)));
}

TextRasterKey SdlTextRasterizer::keyOf(const Text& text) const {
    const double wrap = text.wrapWidth();
    const int wrapPx = wrap > 0 ? std::max(1, static_cast<int>(std::lround(wrap * scale_))) : 0;
    const int haloPx =
        text.haloWidth() > 0 ? std::max(1, static_cast<int>(std::lround(text.haloWidth() * scale_))) : 0;
    std::uint32_t rgb = 0;
    if (haloPx > 0) {
        const Color& c = text.haloColor();
        auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        rgb = byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
    }
    return TextRasterKey{text.font(), text.text(), pixelSize(text), wrapPx, haloPx, text.align(), rgb};
}

// A single line's box is the font's height by the glyphs' advance, which
// the font gives without rendering; a screen building many texts (a long
// list) then renders only those it draws, when it first draws them.
void SdlTextRasterizer::measure(Text& text) {
    const std::string& s = text.text();
    if (text.wrapWidth() > 0 || s.empty() || s.find('\n') != std::string::npos) return rasterize(text);
    TTF_Font* font = fonts_.get(text.font(), pixelSize(text));
    if (!font) return rasterize(text);
    // A list repeats its labels ("BEST:" on every row): each is shaped once.
    std::string key = text.font();
    key += '\0';
    key += std::to_string(pixelSize(text));
    key += '\0';
    key += s;
    auto known = widths_.find(key);
    if (known == widths_.end()) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0 || w <= 0) return rasterize(text);
        if (widths_.size() >= kMaxWidths) widths_.clear();
        known = widths_.emplace(std::move(key), w).first;
    }
    text.setMeasured(known->second / scale_, TTF_FontHeight(font) / scale_);
}

void SdlTextRasterizer::rasterize(Text& text) {
    ++count_;
    double wrap = text.wrapWidth();
    TTF_Font* font = fonts_.get(text.font(), pixelSize(text));
    if (!font) {
        text.setRaster(nullptr, wrap, text.fontSize());
        return;
    }
    if (text.text().empty()) {  // keeps its line height, so layouts do not jump
        text.setRaster(nullptr, wrap, TTF_FontHeight(font) / scale_);
        return;
    }
    if (!registry_->alive()) cache_.clear();
    const TextRasterKey key = keyOf(text);
    const int wrapPx = key.wrapPixels, haloPx = key.haloPixels;
    if (const TextRaster* hit = cache_.find(key)) {
        apply(text, *hit);
        return;
    }
    ++renders_;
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
    TextRaster raster;
    raster.texture = adopt(raw, surface->w, surface->h);
    raster.width = surface->w / scale_;
    raster.height = surface->h / scale_;
    if (haloPx > 0) makeHalo(raster, text, *surface, wrapPx, haloPx, key.haloRgb);
    apply(text, raster);
    cache_.store(key, std::move(raster));
}

void SdlTextRasterizer::apply(Text& text, const TextRaster& raster) const {
    // A wrapped block is as wide as its wrap width, whatever its glyphs span.
    double w = text.wrapWidth() > 0 ? text.wrapWidth() : raster.width;
    text.setRaster(raster.texture, w, raster.height);
    text.haloTexture = raster.halo;
    text.haloPad = raster.halo ? raster.haloPad : 0;
}

void SdlTextRasterizer::setScale(double pixelsPerUnit) {
    if (pixelsPerUnit != scale_) {
        cache_.clear();
        widths_.clear();
    }
    scale_ = pixelsPerUnit;
}

std::shared_ptr<Texture> SdlTextRasterizer::adopt(SDL_Texture* raw, int w, int h) {
    SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(raw, SDL_ScaleModeLinear);
    auto tex = std::make_shared<Texture>(raw, w, h, registry_);
    tex->rasterScale = scale_;
    return tex;
}

// The outline in its colour, so it is drawn untinted: as it is, at 1:1.
// SDL_ttf draws it with the glyphs' outlines radius pixels wide, on a
// picture radius pixels larger than the glyphs' on every side.
void SdlTextRasterizer::makeHalo(TextRaster& raster, const Text& text, const SDL_Surface& glyphs, int wrapPx,
                                 int radius, std::uint32_t rgb) {
    TTF_Font* outlined = fonts_.get(text.font(), pixelSize(text), radius);
    if (!outlined) return;
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb), 255};
    TTF_SetFontWrappedAlign(outlined, ttfAlign(text.align()));
    SurfacePtr drawn(TTF_RenderUTF8_Blended_Wrapped(outlined, text.text().c_str(), colour,
                                                    static_cast<Uint32>(wrapPx > 0 ? wrapPx + 2 * radius : 0)));
    if (!drawn) return;
    // On a clear picture of exactly that size, aligned as the glyphs are.
    const int w = glyphs.w + 2 * radius, h = glyphs.h + 2 * radius;
    SurfacePtr halo(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!halo) return;
    SDL_FillRect(halo.get(), nullptr, SDL_MapRGBA(halo->format, colour.r, colour.g, colour.b, 0));
    const int spare = w - drawn->w;
    SDL_Rect at{text.align() == TextAlign::Left ? 0 : text.align() == TextAlign::Center ? spare / 2 : spare, 0,
                drawn->w, drawn->h};
    SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_NONE);
    SDL_BlitSurface(drawn.get(), nullptr, halo.get(), &at);
    SDL_Texture* raw = SDL_CreateTextureFromSurface(renderer_, halo.get());
    if (!raw) return;
    raster.halo = adopt(raw, halo->w, halo->h);
    raster.haloPad = radius / scale_;
}

}  // namespace plat
