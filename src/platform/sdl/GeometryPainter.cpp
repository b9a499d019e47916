#include "platform/sdl/GeometryPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sdl/SliceCache.h"
#include "platform/sdl/TexturePixels.h"

namespace plat {

namespace {

Uint8 toByte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

SDL_Color vertexColor(const Color& c, double alpha) {
    return SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * alpha)};
}

SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    auto mix = [t](float p, float q) { return p + (q - p) * t; };
    auto mixByte = [t](Uint8 p, Uint8 q) { return static_cast<Uint8>(std::lround(p + (q - p) * t)); };
    SDL_Vertex v;
    v.position = {mix(a.position.x, b.position.x), mix(a.position.y, b.position.y)};
    v.color = {mixByte(a.color.r, b.color.r), mixByte(a.color.g, b.color.g), mixByte(a.color.b, b.color.b),
               mixByte(a.color.a, b.color.a)};
    v.tex_coord = {mix(a.tex_coord.x, b.tex_coord.x), mix(a.tex_coord.y, b.tex_coord.y)};
    return v;
}

// One Sutherland-Hodgman pass: keeps the part of the polygon where
// sign * (coordinate - edge) >= 0. A triangle cut by four edges has at most
// seven corners, so fixed buffers of 16 suffice.
int clipPolygon(const SDL_Vertex* in, int n, SDL_Vertex* out, bool alongX, float edge, float sign) {
    auto dist = [&](const SDL_Vertex& v) { return sign * ((alongX ? v.position.x : v.position.y) - edge); };
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const SDL_Vertex& a = in[i];
        const SDL_Vertex& b = in[(i + 1) % n];
        float da = dist(a), db = dist(b);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = lerpVertex(a, b, da / (da - db));
    }
    return m;
}

// Twice the signed area of a triangle, in square pixels.
float doubleArea(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return (b.position.x - a.position.x) * (c.position.y - a.position.y) -
           (c.position.x - a.position.x) * (b.position.y - a.position.y);
}
constexpr float kMinDoubleArea = 0.5f;
constexpr float kMaxEdge = 128.0f;
constexpr int kMaxCutSide = 256;
constexpr int kMinScaledCopyArea = 256 * 128;

// Pixels per local unit under m (the geometric mean of the two axes).
double linearScale(const Affine& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

}  // namespace

GeometryPainter::~GeometryPainter() = default;

void GeometryPainter::beginFrame() {
    if (slices_) slices_->beginFrame();
    if (pixels_) pixels_->beginFrame();
}

GeometryPainter::GeometryPainter(SDL_Renderer* renderer, SdlTextRasterizer& text) : renderer_(renderer), text_(text) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        slices_ = std::make_unique<SliceCache>(renderer_);
        pixels_ = std::make_unique<TexturePixels>();
    }
    verts_.reserve(1024);
    indices_.reserve(2048);
    clippedVerts_.reserve(1024);
    clippedIndices_.reserve(2048);
}

void GeometryPainter::draw(DisplayObject& obj, const Affine& parentToTarget, double parentAlpha, int targetWidth,
                           int targetHeight, bool ignoreOwnVisibility) {
    targetW_ = targetWidth;
    targetH_ = targetHeight;
    clipOn_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawNode(obj, parentToTarget, parentAlpha, ignoreOwnVisibility);
}

void GeometryPainter::drawNode(DisplayObject& o, const Affine& parentToTarget, double parentAlpha,
                               bool ignoreVisibility) {
    if (!o.isVisible && !ignoreVisibility) return;
    double alpha = parentAlpha * std::clamp(o.alpha, 0.0, 1.0);
    if (alpha <= 0) return;
    Affine m = parentToTarget * o.localTransform();
    switch (o.kind()) {
        case Kind::Group: {
            auto& g = static_cast<Group&>(o);
            if (g.drawResolution > 0 && g.drawResolution < 1) {
                drawReduced(g, m, alpha);
            } else if (pixels_ && picturesOnly(g, true)) {
                drawAdditiveGroup(g, m, alpha);
            } else {
                drawChildren(g, m, alpha);
            }
            break;
        }
        case Kind::Container:
            drawContainer(static_cast<Container&>(o), m, alpha);
            break;
        case Kind::Image:
        case Kind::Sprite: {
            auto& img = static_cast<Image&>(o);
            drawTexturedQuad(img, img.texture.get(), img.srcX, img.srcY, img.srcW, img.srcH, m, alpha);
            break;
        }
        case Kind::Text: {
            auto& t = static_cast<Text&>(o);
            if (text_.stale(t)) {
                // A text out of sight (a row of a long list below the
                // screen) gets its raster when it first comes into view.
                t.refresh();
                if (outsideDrawnArea(t, m, t.haloWidth())) break;
                text_.rasterize(t);
            }
            if (t.haloTexture) drawHalo(t, m, parentAlpha);
            drawTexturedQuad(t, t.texture.get(), 0, 0, 0, 0, m, alpha);
            break;
        }
        case Kind::Rect:
            drawRect(static_cast<Rect&>(o), m, alpha);
            break;
        case Kind::Circle:
            drawCircle(static_cast<Circle&>(o), m, alpha);
            break;
    }
}

SDL_Rect GeometryPainter::drawnArea() const { return clipOn_ ? clip_ : SDL_Rect{0, 0, targetW_, targetH_}; }

bool GeometryPainter::reachesDrawnArea(double x0, double y0, double x1, double y1) const {
    const SDL_Rect area = drawnArea();
    return x1 >= area.x && y1 >= area.y && x0 <= area.x + area.w && y0 <= area.y + area.h;
}

// Whether o's box, grown by pad units on every side, lies wholly outside
// the clip rectangle (or the target) under m.
bool GeometryPainter::outsideDrawnArea(const DisplayObject& o, const Affine& m, double pad) const {
    const Bounds b = o.localBounds();
    double xs[4], ys[4];
    m.apply(b.xMin - pad, b.yMin - pad, xs[0], ys[0]);
    m.apply(b.xMax + pad, b.yMin - pad, xs[1], ys[1]);
    m.apply(b.xMax + pad, b.yMax + pad, xs[2], ys[2]);
    m.apply(b.xMin - pad, b.yMax + pad, xs[3], ys[3]);
    return !reachesDrawnArea(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                             *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
}

void GeometryPainter::drawChildren(Group& g, const Affine& m, double alpha) {
    // Index loop: drawing never changes the tree, and this keeps no iterator state.
    const auto& kids = g.children();
    for (size_t i = 0; i < kids.size(); ++i) drawNode(*kids[i], m, alpha, false);
}

// Draws the group's children into a small offscreen target, then shows it
// over the whole target in one copy. The offscreen pixels come out with
// their colour multiplied by their alpha; a renderer that blends such
// pixels directly takes the small target scaled; the software renderer gets
// them divided back and scaled up here, then copied at 1:1.
void GeometryPainter::drawReduced(Group& g, const Affine& m, double alpha) {
    const int fullW = targetW_, fullH = targetH_;
    const int w = std::max(1, static_cast<int>(std::ceil(fullW * g.drawResolution)));
    const int h = std::max(1, static_cast<int>(std::ceil(fullH * g.drawResolution)));
    if (!reduced_.prepare(renderer_, w, h, fullW, fullH)) {
        drawChildren(g, m, alpha);
        return;
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    const bool savedOn = clipOn_;
    const SDL_Rect savedClip = clip_;
    const double sx = static_cast<double>(w) / fullW, sy = static_cast<double>(h) / fullH;
    const Affine toSmall = Affine{sx, 0, 0, sy, 0, 0} * m;
    SDL_Texture* shown = nullptr;
    if (pixels_ && !reduced_.premultiplied() && picturesOnly(g, false)) {
        // Drawn by the CPU straight into the pixels that are scaled up.
        PixelView small = reduced_.pixels();
        std::fill(small.data, small.data + static_cast<std::ptrdiff_t>(small.pitch) * small.height, 0u);
        if (drawPicturesInto(small, SDL_Rect{0, 0, w, h}, g, toSmall, alpha, nullptr)) {
            shown = reduced_.finishFromPixels();
        }
        SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
    }
    if (!shown) {
        SDL_SetRenderTarget(renderer_, reduced_.small());
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        targetW_ = w;
        targetH_ = h;
        clipOn_ = false;
        drawChildren(g, toSmall, alpha);
        shown = reduced_.finish(renderer_);
    }
    SDL_SetRenderTarget(renderer_, target);
    targetW_ = fullW;
    targetH_ = fullH;
    clipOn_ = savedOn;
    clip_ = savedClip;
    SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
    if (!shown) return;
    const SDL_Color white{255, 255, 255, 255};
    const Affine none{};
    vertex(none, 0, 0, white, 0, 0);
    vertex(none, fullW, 0, white, 1, 0);
    vertex(none, fullW, fullH, white, 1, 1);
    vertex(none, 0, fullH, white, 0, 1);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    if (reduced_.premultiplied()) {
        // Blend mode set by the reduced layer; flush would reset it.
        SDL_RenderGeometry(renderer_, shown, verts_.data(), 4, indices_.data(), 6);
        ++drawCalls_;
        verts_.clear();
        indices_.clear();
    } else {
        flush(shown, false);
    }
}

// Every visible child an image (additive ones only, when asked), at least one.
bool GeometryPainter::picturesOnly(const Group& g, bool additive) const {
    int pictures = 0;
    for (const auto& child : g.children()) {
        if (!child->isVisible || child->alpha <= 0) continue;
        if (child->kind() != Kind::Image && child->kind() != Kind::Sprite) return false;
        if (additive && !child->additive) return false;
        ++pictures;
    }
    return pictures > 0;
}

// Draws the group's images into dst (pixels of a target mapped by m),
// inside clip; into layer, noting what each touched, when given. false when
// a picture's pixels could not be had: nothing is drawn then.
bool GeometryPainter::drawPicturesInto(PixelView dst, const SDL_Rect& clip, Group& g, const Affine& m,
                                       double alpha, AdditiveLayer* layer) {
    const auto& kids = g.children();
    for (size_t i = 0; i < kids.size(); ++i) {
        if (!kids[i]->isVisible || (kids[i]->kind() != Kind::Image && kids[i]->kind() != Kind::Sprite)) continue;
        auto& img = static_cast<Image&>(*kids[i]);
        const double a = alpha * std::clamp(img.alpha, 0.0, 1.0);
        const Texture* tex = img.texture.get();
        if (a <= 0 || !tex || tex->width() <= 0 || tex->height() <= 0) continue;
        const SDL_Color col = vertexColor(img.fill, a);
        if (col.a == 0) continue;
        SDL_Rect src = img.srcW > 0 && img.srcH > 0 ? SDL_Rect{img.srcX, img.srcY, img.srcW, img.srcH}
                                                    : SDL_Rect{0, 0, tex->width(), tex->height()};
        const Affine mi = m * img.localTransform();
        const Bounds b = img.localBounds();
        double px[3], py[3];
        mi.apply(b.xMin, b.yMin, px[0], py[0]);
        mi.apply(b.xMax, b.yMin, px[1], py[1]);
        mi.apply(b.xMin, b.yMax, px[2], py[2]);
        // A whole image drawn at half its size or less is sampled from a
        // smaller copy (never a region of a sheet: its neighbours would bleed in).
        int level = 0;
        if (src.w == tex->width() && src.h == tex->height()) {
            const double across = std::hypot(px[1] - px[0], py[1] - py[0]) / src.w;
            const double down = std::hypot(px[2] - px[0], py[2] - py[0]) / src.h;
            const double shrink = 1 / std::max(1e-9, std::max(across, down));
            while (level < 7 && shrink >= 2.0 * (1 << level) && (src.w >> (level + 1)) > 0 &&
                   (src.h >> (level + 1)) > 0) {
                ++level;
            }
        }
        const ConstPixelView source = pixels_->of(*tex, level);
        if (!source.data) return false;
        if (level > 0) src = SDL_Rect{0, 0, source.width, source.height};
        const SoftQuad quad{static_cast<float>(px[0]), static_cast<float>(py[0]), static_cast<float>(px[1]),
                            static_cast<float>(py[1]), static_cast<float>(px[2]), static_cast<float>(py[2])};
        const SDL_Rect drawn =
            softDrawQuad(dst, clip, source, src, quad, col, img.additive ? SoftBlend::Add : SoftBlend::Blend);
        if (layer) layer->touched(drawn);
        img.drawnBefore = true;
    }
    return true;
}

// Additive images drawn by the CPU into one layer, added onto the target in
// one copy; as drawn one by one, since adding does not depend on the order.
void GeometryPainter::drawAdditiveGroup(Group& g, const Affine& m, double alpha) {
    const PixelView layer = additive_.begin(renderer_, targetW_, targetH_);
    const SDL_Rect clip = drawnArea();
    const bool drawn = layer.data && drawPicturesInto(layer, clip, g, m, alpha, &additive_);
    // Reading a picture's pixels back resets the clip rectangle.
    SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
    if (additive_.finish(renderer_, drawn)) ++drawCalls_;
    if (!drawn) drawChildren(g, m, alpha);
}

void GeometryPainter::drawContainer(Container& c, const Affine& m, double alpha) {
    Bounds r = c.localBounds();
    double xs[4], ys[4];
    m.apply(r.xMin, r.yMin, xs[0], ys[0]);
    m.apply(r.xMax, r.yMin, xs[1], ys[1]);
    m.apply(r.xMax, r.yMax, xs[2], ys[2]);
    m.apply(r.xMin, r.yMax, xs[3], ys[3]);
    int x0 = static_cast<int>(std::lround(*std::min_element(xs, xs + 4)));
    int y0 = static_cast<int>(std::lround(*std::min_element(ys, ys + 4)));
    int x1 = static_cast<int>(std::lround(*std::max_element(xs, xs + 4)));
    int y1 = static_cast<int>(std::lround(*std::max_element(ys, ys + 4)));
    SDL_Rect outer = drawnArea();
    SDL_Rect mine{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect inter;
    if (!SDL_IntersectRect(&outer, &mine, &inter)) return;  // nothing of it is visible

    bool savedOn = clipOn_;
    SDL_Rect saved = clip_;
    clipOn_ = true;
    clip_ = inter;
    SDL_RenderSetClipRect(renderer_, &clip_);
    drawChildren(c, m, alpha);
    clipOn_ = savedOn;
    clip_ = saved;
    SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
}

void GeometryPainter::vertex(const Affine& m, double lx, double ly, SDL_Color col, float u, float v) {
    double px, py;
    m.apply(lx, ly, px, py);
    verts_.push_back(SDL_Vertex{SDL_FPoint{static_cast<float>(px), static_cast<float>(py)}, col, SDL_FPoint{u, v}});
}

void GeometryPainter::drawTexturedQuad(const DisplayObject& o, const Texture* tex, int sx, int sy, int sw, int sh,
                                       const Affine& m, double alpha) {
    if (!tex || !tex->sdl() || tex->width() <= 0 || tex->height() <= 0) return;
    Bounds b = o.localBounds();
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (sw > 0 && sh > 0) {
        u0 = static_cast<float>(sx) / tex->width();
        v0 = static_cast<float>(sy) / tex->height();
        u1 = static_cast<float>(sx + sw) / tex->width();
        v1 = static_cast<float>(sy + sh) / tex->height();
    }
    SDL_Color col = vertexColor(o.fill, alpha);
    if (col.a == 0) return;
    vertex(m, b.xMin, b.yMin, col, u0, v0);
    vertex(m, b.xMax, b.yMin, col, u1, v0);
    vertex(m, b.xMax, b.yMax, col, u1, v1);
    vertex(m, b.xMin, b.yMax, col, u0, v1);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    // Only a draw that reaches the screen counts: a row of a list below it
    // is still fresh when it scrolls into view.
    if (drawQuad(*tex, sw > 0 && sh > 0 ? SDL_Rect{sx, sy, sw, sh} : SDL_Rect{0, 0, tex->width(), tex->height()},
                 col, o.additive, !o.drawnBefore)) {
        o.drawnBefore = true;
    }
}

// Draws the textured quad in verts_ (region src of tex, colour col).
bool GeometryPainter::drawQuad(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive, bool fresh) {
    float x0, y0, x1, y1;
    vertexBounds(x0, y0, x1, y1);
    if (!reachesDrawnArea(x0, y0, x1, y1)) {
        // Out of sight: no slice is made for it, nothing is drawn.
        verts_.clear();
        indices_.clear();
        cutAlways_ = false;
        return false;
    }
    SDL_Texture* drawn = tex.sdl();
    if (slices_ && isUprightQuad(false)) drawn = useSlice(tex, src, col, additive, fresh);
    if (drawn && cutAlways_) aroundCentre();
    if (drawn) flush(drawn, additive);
    verts_.clear();
    indices_.clear();
    cutAlways_ = false;
    return true;
}

// Remakes the quad in verts_ as four triangles around its centre: no two of
// them form a rectangle, so SDL draws them as triangles, never as a copy.
void GeometryPainter::aroundCentre() {
    SDL_Vertex c = verts_[0];
    c.position = {0, 0};
    c.tex_coord = {0, 0};
    for (int i = 0; i < 4; ++i) {
        c.position.x += verts_[i].position.x / 4;
        c.position.y += verts_[i].position.y / 4;
        c.tex_coord.x += verts_[i].tex_coord.x / 4;
        c.tex_coord.y += verts_[i].tex_coord.y / 4;
    }
    verts_.resize(4);
    verts_.push_back(c);
    indices_.assign({4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0});
}

// Turns the upright quad in verts_ into a 1:1 copy of a slice made at its
// pixel size, on whole pixels. A small slice whose tinting, translucency or
// blend mode switched since its last draw, or an image whose size has not
// held for a second yet, is drawn as triangles, which SDL draws without
// allocating.
// Returns the texture to draw, nullptr when the quad covers no whole pixel.
SDL_Texture* GeometryPainter::useSlice(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive,
                                       bool fresh) {
    float x0, y0, x1, y1;
    vertexBounds(x0, y0, x1, y1);
    const int w = static_cast<int>(std::lround(x1 - x0)), h = static_cast<int>(std::lround(y1 - y0));
    if (w <= 0 || h <= 0) return nullptr;
    // Mirrored along an axis when the texture runs backwards along it.
    const SDL_Vertex* left = &verts_[0];
    const SDL_Vertex* top = &verts_[0];
    for (const auto& v : verts_) {
        if (v.position.x == x0) left = &v;
        if (v.position.y == y0) top = &v;
    }
    bool flipX = false, flipY = false;
    for (const auto& v : verts_) {
        if (v.position.x == x1 && v.tex_coord.x < left->tex_coord.x) flipX = true;
        if (v.position.y == y1 && v.tex_coord.y < top->tex_coord.y) flipY = true;
    }
    // The tint is baked into the slice. SDL keeps a surface's blit while
    // only the amount of alpha moves; it rebuilds it (allocating) when
    // translucency or the blend mode switch on or off.
    const std::uint32_t tint = static_cast<std::uint32_t>(col.r) | static_cast<std::uint32_t>(col.g) << 8 |
                               static_cast<std::uint32_t>(col.b) << 16;
    const std::uint64_t state = (col.a != 255 ? 2u : 0u) | (additive ? 4u : 0u);
    SliceCache::Use use = slices_->take(tex, src, w, h, flipX, flipY, tint, state, fresh);
    if (use.madeNew) SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr);
    if (!use.texture) {
        // A size still changing (a scale tween): small images go as cut
        // triangles, which SDL scales without a temporary surface; a large
        // one as a scaled copy, which costs SDL a few small allocations but
        // far less time than triangles over that many pixels.
        cutAlways_ = use.unsettled && w * h < kMinScaledCopyArea;
        return tex.sdl();
    }
    // Corners in the order SDL takes for a copy: top left, then clockwise
    // (the slice already holds any mirroring).
    const float l = static_cast<float>(std::lround(x0)), t = static_cast<float>(std::lround(y0));
    const float r = l + static_cast<float>(w), b = t + static_cast<float>(h);
    const SDL_Color c{255, 255, 255, col.a};
    // An opaque image shown fully opaque is a plain copy, SDL's fastest blit.
    opaqueCopy_ = tex.opaque && col.a == 255 && !additive;
    verts_.assign({SDL_Vertex{{l, t}, c, {0, 0}}, SDL_Vertex{{r, t}, c, {1, 0}}, SDL_Vertex{{r, b}, c, {1, 1}},
                   SDL_Vertex{{l, b}, c, {0, 1}}});
    indices_.assign({0, 1, 2, 0, 2, 3});
    // Small images whose look changes every frame (a pulse, a fade) go as
    // cut triangles; a large one is copied and SDL rebuilds its blit.
    cutAlways_ = use.stateChanged && w <= kMaxCutSide && h <= kMaxCutSide;
    return use.texture;
}

// The outline raster in the halo colour, haloPad beyond the text's box. It
// fades with the text's groups but not with the text's own alpha, so a text
// drawn translucent on purpose still stands on a full-strength outline.
void GeometryPainter::drawHalo(const Text& t, const Affine& m, double alpha) {
    // Its colour is in its raster: only its alpha is applied here.
    SDL_Color col = vertexColor(Color{1, 1, 1, t.haloColor().a}, alpha);
    if (col.a == 0) return;
    Bounds b = t.localBounds();
    const double p = t.haloPad;
    vertex(m, b.xMin - p, b.yMin - p, col, 0, 0);
    vertex(m, b.xMax + p, b.yMin - p, col, 1, 0);
    vertex(m, b.xMax + p, b.yMax + p, col, 1, 1);
    vertex(m, b.xMin - p, b.yMax + p, col, 0, 1);
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    const Texture& tex = *t.haloTexture;
    drawQuad(tex, SDL_Rect{0, 0, tex.width(), tex.height()}, col, false, !t.drawnBefore);
}

void GeometryPainter::drawRect(const Rect& r, const Affine& m, double alpha) {
    Bounds b = r.localBounds();
    SDL_Color fill = vertexColor(r.fill, alpha);
    if (fill.a > 0) {
        vertex(m, b.xMin, b.yMin, fill);
        vertex(m, b.xMax, b.yMin, fill);
        vertex(m, b.xMax, b.yMax, fill);
        vertex(m, b.xMin, b.yMax, fill);
        if (r.additive) {
            // SDL's software renderer turns an untextured two-triangle
            // rectangle into a rect fill that drops the additive mode; four
            // triangles around the centre are drawn as geometry.
            vertex(m, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, fill);
            indices_.insert(indices_.end(), {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0});
        } else {
            indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
        }
        flush(nullptr, r.additive);
    }
    SDL_Color stroke = vertexColor(r.stroke, alpha);
    if (r.strokeWidth <= 0 || stroke.a == 0) return;
    // The stroke straddles the edge: half outside, half inside.
    double hw = r.strokeWidth / 2;
    double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    double ox[4] = {b.xMin - hw, b.xMax + hw, b.xMax + hw, b.xMin - hw};
    double oy[4] = {b.yMin - hw, b.yMin - hw, b.yMax + hw, b.yMax + hw};
    double ix[4] = {std::min(b.xMin + hw, cx), std::max(b.xMax - hw, cx), std::max(b.xMax - hw, cx),
                    std::min(b.xMin + hw, cx)};
    double iy[4] = {std::min(b.yMin + hw, cy), std::min(b.yMin + hw, cy), std::max(b.yMax - hw, cy),
                    std::max(b.yMax - hw, cy)};
    for (int i = 0; i < 4; ++i) vertex(m, ox[i], oy[i], stroke);
    for (int i = 0; i < 4; ++i) vertex(m, ix[i], iy[i], stroke);
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        indices_.insert(indices_.end(), {i, j, 4 + j, i, 4 + j, 4 + i});
    }
    flush(nullptr, r.additive);
}

void GeometryPainter::drawCircle(const Circle& c, const Affine& m, double alpha) {
    if (c.radius <= 0) return;
    double ox = (0.5 - c.anchorX) * 2 * c.radius, oy = (0.5 - c.anchorY) * 2 * c.radius;
    double outer = c.radius + (c.strokeWidth > 0 ? c.strokeWidth / 2 : 0);
    int segments = std::clamp(static_cast<int>(std::ceil(outer * linearScale(m) * 0.75)), 16, 160);
    double step = 2 * std::numbers::pi / segments;

    SDL_Color fill = vertexColor(c.fill, alpha);
    if (fill.a > 0) {  // a fan around the centre
        vertex(m, ox, oy, fill);
        for (int i = 0; i < segments; ++i) {
            vertex(m, ox + c.radius * std::cos(i * step), oy + c.radius * std::sin(i * step), fill);
            int next = i + 1 < segments ? i + 2 : 1;
            indices_.insert(indices_.end(), {0, i + 1, next});
        }
        flush(nullptr, c.additive);
    }
    SDL_Color stroke = vertexColor(c.stroke, alpha);
    if (c.strokeWidth <= 0 || stroke.a == 0) return;
    double inner = std::max(0.0, c.radius - c.strokeWidth / 2);
    for (int i = 0; i < segments; ++i) {
        double cs = std::cos(i * step), sn = std::sin(i * step);
        vertex(m, ox + outer * cs, oy + outer * sn, stroke);
        vertex(m, ox + inner * cs, oy + inner * sn, stroke);
        int a = 2 * i, b = 2 * ((i + 1) % segments);
        indices_.insert(indices_.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
    flush(nullptr, c.additive);
}

// The pixel rectangle around the vertices in verts_ (at least one).
void GeometryPainter::vertexBounds(float& x0, float& y0, float& x1, float& y1) const {
    x0 = x1 = verts_[0].position.x;
    y0 = y1 = verts_[0].position.y;
    for (const auto& v : verts_) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
}

void GeometryPainter::flush(SDL_Texture* texture, bool additive) {
    if (verts_.empty()) return;
    // Skip geometry that lies wholly off the target (or outside the clip).
    float x0, y0, x1, y1;
    vertexBounds(x0, y0, x1, y1);
    const SDL_Rect area = drawnArea();
    bool visible = reachesDrawnArea(x0, y0, x1, y1);
    // An upright quad (its texture running along the screen's axes) is drawn
    // as a copy, which the renderer clips safely. Everything else that
    // reaches past the area is cut to it, whatever its angle: the software
    // rasteriser crashes on textured triangles that reach past the target,
    // and a quad at a quarter turn is axis-aligned but still drawn as
    // triangles, its texture running crosswise.
    bool inside = isUprightQuad(true) || (x0 >= area.x && y0 >= area.y && x1 <= area.x + area.w && y1 <= area.y + area.h);
    if (visible && (!inside || cutAlways_)) {
        clipTo(area);
        if (texture) insetTexCoords(clippedVerts_, texture);
        verts_.swap(clippedVerts_);
        indices_.swap(clippedIndices_);
        visible = !indices_.empty();
    }
    if (visible) {
        SDL_BlendMode mode = opaqueCopy_ ? SDL_BLENDMODE_NONE : additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        if (texture) {
            SDL_SetTextureBlendMode(texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, texture, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    verts_.clear();
    indices_.clear();
    cutAlways_ = false;
    opaqueCopy_ = false;
}

// Four corners on an axis-aligned rectangle, with the texture running along
// the same axes (not at a quarter turn). Strictly upright: from the top
// left clockwise and not mirrored, the one shape SDL draws as a copy.
bool GeometryPainter::isUprightQuad(bool strictly) const {
    if (verts_.size() != 4 || indices_.size() != 6) return false;
    const SDL_Vertex &a = verts_[0], &b = verts_[1], &c = verts_[2], &d = verts_[3];
    const bool rowsFirst = a.position.y == b.position.y && b.position.x == c.position.x &&
                           c.position.y == d.position.y && d.position.x == a.position.x &&
                           a.tex_coord.y == b.tex_coord.y && b.tex_coord.x == c.tex_coord.x;
    if (!strictly) {
        const bool columnsFirst = a.position.x == b.position.x && b.position.y == c.position.y &&
                                  c.position.x == d.position.x && d.position.y == a.position.y &&
                                  a.tex_coord.x == b.tex_coord.x && b.tex_coord.y == c.tex_coord.y;
        return rowsFirst || columnsFirst;
    }
    return rowsFirst && a.position.x < b.position.x && a.position.y < d.position.y && a.tex_coord.x < b.tex_coord.x &&
           a.tex_coord.y < d.tex_coord.y;
}

// Keeps texture coordinates half a texel inside the texture: the rasteriser
// samples cut triangles up to a fraction of a pixel outside their edges, and
// a coordinate just below 0 reads before the texture's first row.
void GeometryPainter::insetTexCoords(std::vector<SDL_Vertex>& verts, SDL_Texture* texture) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const float du = 0.5f / static_cast<float>(w), dv = 0.5f / static_cast<float>(h);
    for (SDL_Vertex& v : verts) {
        v.tex_coord.x = std::clamp(v.tex_coord.x, du, 1.0f - du);
        v.tex_coord.y = std::clamp(v.tex_coord.y, dv, 1.0f - dv);
    }
}

void GeometryPainter::clipTo(const SDL_Rect& area) {
    clippedVerts_.clear();
    clippedIndices_.clear();
    const float left = static_cast<float>(area.x), top = static_cast<float>(area.y);
    const float right = static_cast<float>(area.x + area.w), bottom = static_cast<float>(area.y + area.h);
    SDL_Vertex a[16], b[16];
    for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
        for (int k = 0; k < 3; ++k) a[k] = verts_[static_cast<size_t>(indices_[t + static_cast<size_t>(k)])];
        int n = clipPolygon(a, 3, b, true, left, 1);
        n = clipPolygon(b, n, a, true, right, -1);
        n = clipPolygon(a, n, b, false, top, 1);
        n = clipPolygon(b, n, a, false, bottom, -1);
        if (n < 3) continue;
        int base = static_cast<int>(clippedVerts_.size());
        for (int k = 0; k < n; ++k) clippedVerts_.push_back(a[k]);
        for (int k = 1; k + 1 < n; ++k) {
            // Cutting leaves slivers of next to no area; the software
            // rasteriser divides by the area and reads far outside the
            // texture for them, and they cover no pixel worth drawing.
            if (std::abs(doubleArea(a[0], a[k], a[k + 1])) < kMinDoubleArea) continue;
            addSplit(base, base + k, base + k + 1);
        }
    }
}

// Adds the triangle, halved at its longest edge until no edge is longer
// than kMaxEdge: the software rasteriser's fixed-point stepping overflows
// on large textured triangles and samples far outside the texture.
void GeometryPainter::addSplit(int i0, int i1, int i2) {
    const int idx[3] = {i0, i1, i2};
    int longest = 0;
    float best = 0;
    for (int e = 0; e < 3; ++e) {
        const SDL_FPoint& p = clippedVerts_[static_cast<size_t>(idx[e])].position;
        const SDL_FPoint& q = clippedVerts_[static_cast<size_t>(idx[(e + 1) % 3])].position;
        const float len = std::max(std::abs(p.x - q.x), std::abs(p.y - q.y));
        if (len > best) {
            best = len;
            longest = e;
        }
    }
    if (best <= kMaxEdge) {
        clippedIndices_.insert(clippedIndices_.end(), {i0, i1, i2});
        return;
    }
    const int a = idx[longest], b = idx[(longest + 1) % 3], c = idx[(longest + 2) % 3];
    const SDL_Vertex mid = lerpVertex(clippedVerts_[static_cast<size_t>(a)], clippedVerts_[static_cast<size_t>(b)], 0.5f);
    clippedVerts_.push_back(mid);
    const int m = static_cast<int>(clippedVerts_.size()) - 1;
    addSplit(a, m, c);
    addSplit(m, b, c);
}

}  // namespace plat
