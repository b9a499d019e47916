// Text objects: the string and its look; the display turns them into rasters.
#include "platform/DisplayObject.h"

namespace plat {

double Text::width() const {
    refresh();
    return texW;
}

double Text::height() const {
    refresh();
    return texH;
}

void Text::refresh() const {
    if (!dirty_ || measured_) return;
    // Texts are only ever made as mutable objects; the box is a cache.
    if (auto r = rasterizer_.lock()) r->measure(const_cast<Text&>(*this));
}

void Text::setMeasured(double w, double h) {
    texW = w;
    texH = h;
    measured_ = true;
}

void Text::setText(const std::string& s) {
    if (s == text_) return;
    text_ = s;
    markDirty();
}

void Text::setFontSize(double size) {
    if (!(size > 0) || size == size_) return;
    size_ = size;
    markDirty();
}

void Text::setHalo(Color color, double width) {
    // The outline's colour is baked into its raster; its alpha is not.
    const bool recoloured = color.r != haloColor_.r || color.g != haloColor_.g || color.b != haloColor_.b;
    haloColor_ = color;
    width = width > 0 ? width : 0;
    if (width == haloWidth_ && !(recoloured && width > 0)) return;
    haloWidth_ = width;
    markDirty();
}

void Text::configure(std::string font, double size, TextAlign align, double wrapWidth) {
    font_ = std::move(font);
    if (size > 0) size_ = size;
    align_ = align;
    wrap_ = wrapWidth > 0 ? wrapWidth : 0;
    markDirty();
}

void Text::setRaster(std::shared_ptr<Texture> t, double w, double h) {
    texture = std::move(t);
    haloTexture.reset();
    haloPad = 0;
    texW = w;
    texH = h;
    dirty_ = false;
    measured_ = true;
}

}  // namespace plat
