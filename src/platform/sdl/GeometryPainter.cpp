/*
 * A recursive walk turns each visible object into triangles, already transformed to target pixels,
 * and sends them to SDL shape by shape in tree order. All shapes share verts_ and indices_, and
 * most number their corners from 0, so both must be empty when a shape starts; submit and
 * clearGeometry see to that. The clip rectangle is state as well: containers narrow it for their
 * children and put it back, and the off-target tests read it.
 */
#include "platform/sdl/GeometryPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plat {

namespace {

// Out-of-range values are clamped and the rest rounded: 1.2 gives 255 and 0.5 gives 128.
Uint8 toByte(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

// Pixels per local unit under m (the geometric mean of the two axes).
double linearScale(const Affine& m) { return std::sqrt(std::abs(m.a * m.d - m.b * m.c)); }

}  // namespace

// Only the alpha byte is scaled, the colour is not multiplied by it: a colour alpha of 0.5 drawn
// at 0.5 gives 64.
SDL_Color vertexColor(const Color& c, double alpha) {
    return SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * alpha)};
}

GeometryPainter::GeometryPainter(SDL_Renderer* renderer, SdlTextRasterizer& text) : renderer_(renderer), text_(text) {
    // Clearing keeps the capacity. The largest circle stroke, 160 segments, takes 320 vertices and
    // 960 indices, so it fits.
    verts_.reserve(1024);
    indices_.reserve(2048);
}

void GeometryPainter::draw(DisplayObject& obj, const Affine& parentToTarget, double parentAlpha, int targetWidth,
                           int targetHeight, bool ignoreOwnVisibility) {
    targetW_ = targetWidth;
    targetH_ = targetHeight;
    // Each call starts unclipped, whatever an earlier draw left set. ignoreOwnVisibility reaches
    // the root object only, and a root with zero alpha is still not drawn.
    clipOn_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    drawNode(obj, parentToTarget, parentAlpha, ignoreOwnVisibility);
}

void GeometryPainter::drawNode(DisplayObject& o, const Affine& parentToTarget, double parentAlpha,
                               bool ignoreVisibility) {
    if (!o.isVisible && !ignoreVisibility) return;
    double alpha = parentAlpha * std::clamp(o.alpha, 0.0, 1.0);
    // Returning here skips the whole subtree, since a child's alpha can only lower the product.
    if (alpha <= 0) return;
    Affine m = parentToTarget * o.localTransform();
    switch (o.kind()) {
        case Kind::Group:
            drawGroup(static_cast<Group&>(o), m, alpha);
            break;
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
                // The box is grown by the halo's width because an outline can reach into view
                // while the text's own box is still outside.
                if (outsideDrawnArea(t, m, t.haloWidth())) break;
                text_.rasterize(t);
            }
            // The halo goes first so that the glyphs lie over it. It gets the parent's alpha, yet
            // a text whose own alpha is 0 has already returned above and shows no halo.
            if (t.haloTexture) drawHalo(t, m, parentAlpha);
            // The zero source size asks for the whole texture.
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

void GeometryPainter::drawGroup(Group& g, const Affine& m, double alpha) {
    if (g.drawResolution > 0 && g.drawResolution < 1) {
        drawReduced(g, m, alpha);
    } else {
        drawChildren(g, m, alpha);
    }
}

SDL_Rect GeometryPainter::drawnArea() const { return clipOn_ ? clip_ : SDL_Rect{0, 0, targetW_, targetH_}; }

bool GeometryPainter::reachesDrawnArea(double x0, double y0, double x1, double y1) const {
    const SDL_Rect area = drawnArea();
    // Touching an edge counts as reaching: on an unclipped target 800 wide, a box starting at 800
    // passes and one starting at 801 does not.
    return x1 >= area.x && y1 >= area.y && x0 <= area.x + area.w && y0 <= area.y + area.h;
}

// Whether o's box, grown by pad units on every side, lies wholly outside
// the clip rectangle (or the target) under m.
bool GeometryPainter::outsideDrawnArea(const DisplayObject& o, const Affine& m, double pad) const {
    // All four corners are transformed because a rotation can make any of them the extreme one.
    // The test uses the upright box around them, so a rotated object just off a corner may still
    // count as inside.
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

void GeometryPainter::applyClip() { SDL_RenderSetClipRect(renderer_, clipOn_ ? &clip_ : nullptr); }

// Draws the group's children into a small offscreen target, then shows it
// over the whole target in one scaled draw. The offscreen pixels come out
// with their colour multiplied by their alpha, which the small target's
// blend mode takes as they are.
void GeometryPainter::drawReduced(Group& g, const Affine& m, double alpha) {
    const int fullW = targetW_, fullH = targetH_;
    // Rounded up, and at least one pixel: a 1281 x 721 target at 0.5 gives 641 x 361.
    const int w = std::max(1, static_cast<int>(std::ceil(fullW * g.drawResolution)));
    const int h = std::max(1, static_cast<int>(std::ceil(fullH * g.drawResolution)));
    // When the small target cannot be had, the group is still drawn, at full resolution.
    if (!reduced_.prepare(renderer_, w, h)) {
        drawChildren(g, m, alpha);
        return;
    }
    // The scale comes from the rounded sizes, not from drawResolution, so the content fills the
    // small target exactly: 641 / 1281 rather than 0.5.
    const double sx = static_cast<double>(w) / fullW, sy = static_cast<double>(h) / fullH;
    drawChildrenInto(reduced_.small(), w, h, g, Affine{sx, 0, 0, sy, 0, 0} * m, alpha, [] {});
    queueTargetQuad(fullW, fullH);
    // The quad spans the whole target, so it skips flush's bounds test; a clip set by an enclosing
    // container is still part of that test elsewhere and is not consulted here.
    submit(reduced_.small(), reduced_.blendMode());
}

void GeometryPainter::queueTargetQuad(int fullW, int fullH) {
    // Full white, because the group's alpha was already applied to its children and would
    // otherwise fade them twice.
    const SDL_Color white{255, 255, 255, 255};
    const Affine none{};
    // Indices are offset by what is already queued, so unlike the other shapes this quad does not
    // need empty buffers.
    const int base = static_cast<int>(verts_.size());
    vertex(none, 0, 0, white, 0, 0);
    vertex(none, fullW, 0, white, 1, 0);
    vertex(none, fullW, fullH, white, 1, 1);
    vertex(none, 0, fullH, white, 0, 1);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void GeometryPainter::drawContainer(Container& c, const Affine& m, double alpha) {
    // SDL clips to upright rectangles only, so a rotated container clips to the box around its
    // turned corners, rounded to whole pixels.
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
    // Intersecting with the area in force means a nested container can narrow the clip but never
    // widen it. A container of zero width or height has no intersection and draws none of its
    // children.
    if (!SDL_IntersectRect(&outer, &mine, &inter)) return;  // nothing of it is visible

    bool savedOn = clipOn_;
    SDL_Rect saved = clip_;
    clipOn_ = true;
    clip_ = inter;
    applyClip();
    drawChildren(c, m, alpha);
    // Siblings drawn later need the outer clip, both in these fields and in SDL, hence the second
    // applyClip.
    clipOn_ = savedOn;
    clip_ = saved;
    applyClip();
}

// The transform is applied here, so bounds tests can read target pixels straight from verts_. The
// order of calls sets the numbers that indices_ refers to.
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
    // Source pixels become fractions of the texture: sx 64 and sw 32 in a 256-wide texture give
    // 0.25 to 0.375. Without a positive width and height the whole texture is used.
    if (sw > 0 && sh > 0) {
        u0 = static_cast<float>(sx) / tex->width();
        v0 = static_cast<float>(sy) / tex->height();
        u1 = static_cast<float>(sx + sw) / tex->width();
        v1 = static_cast<float>(sy + sh) / tex->height();
    }
    SDL_Color col = vertexColor(o.fill, alpha);
    // Tested before any vertex is queued, so returning leaves the buffers empty for the next
    // shape.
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

bool GeometryPainter::drawQuad(const Texture& tex, const SDL_Rect&, SDL_Color col, bool additive, bool) {
    float x0, y0, x1, y1;
    vertexBounds(x0, y0, x1, y1);
    if (!reachesDrawnArea(x0, y0, x1, y1)) {
        // The corners are already queued, so they must be dropped here or the next shape's indices
        // would point at them.
        clearGeometry();
        return false;
    }
    // An opaque picture at full alpha covers what is below it: blending would
    // give the same pixels at the cost of reading every one first.
    const bool covers = tex.opaque && col.a == 255 && !additive;
    flush(tex.sdl(), covers ? SDL_BLENDMODE_NONE : blendOf(additive));
    return true;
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
    // The result is ignored: drawnBefore is left for the text's own quad to set.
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
        indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
        // Sent before the stroke is built, because the stroke numbers its corners from 0 again and
        // has to lie on top.
        flush(nullptr, blendOf(r.additive));
    }
    SDL_Color stroke = vertexColor(r.stroke, alpha);
    if (r.strokeWidth <= 0 || stroke.a == 0) return;
    // The stroke straddles the edge: half outside, half inside.
    double hw = r.strokeWidth / 2;
    double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    double ox[4] = {b.xMin - hw, b.xMax + hw, b.xMax + hw, b.xMin - hw};
    double oy[4] = {b.yMin - hw, b.yMin - hw, b.yMax + hw, b.yMax + hw};
    // The inner edge stops at the centre. For x from 0 to 10 and a stroke of 14, hw is 7 and both
    // inner sides land on 5, not on 7 and 3, so the ring closes into a solid block instead of
    // crossing over.
    double ix[4] = {std::min(b.xMin + hw, cx), std::max(b.xMax - hw, cx), std::max(b.xMax - hw, cx),
                    std::min(b.xMin + hw, cx)};
    double iy[4] = {std::min(b.yMin + hw, cy), std::min(b.yMin + hw, cy), std::max(b.yMax - hw, cy),
                    std::max(b.yMax - hw, cy)};
    for (int i = 0; i < 4; ++i) vertex(m, ox[i], oy[i], stroke);
    for (int i = 0; i < 4; ++i) vertex(m, ix[i], iy[i], stroke);
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        // Corners 0 to 3 are the outer ring and 4 to 7 the inner, with two triangles for each
        // side. The last side wraps round: i = 3 gives 3, 0, 4 and 3, 4, 7.
        indices_.insert(indices_.end(), {i, j, 4 + j, i, 4 + j, 4 + i});
    }
    flush(nullptr, blendOf(r.additive));
}

void GeometryPainter::drawCircle(const Circle& c, const Affine& m, double alpha) {
    if (c.radius <= 0) return;
    // The centre relative to the anchor: with radius 20, an anchor of 0.5 puts it at 0 and an
    // anchor of 0 puts it at 20.
    double ox = (0.5 - c.anchorX) * 2 * c.radius, oy = (0.5 - c.anchorY) * 2 * c.radius;
    double outer = c.radius + (c.strokeWidth > 0 ? c.strokeWidth / 2 : 0);
    // Segments follow the size on the target: an outer radius of 100 pixels gives 75, one of 10
    // gives 8 and is raised to 16, one of 1000 is cut to 160.
    int segments = std::clamp(static_cast<int>(std::ceil(outer * linearScale(m) * 0.75)), 16, 160);
    double step = 2 * std::numbers::pi / segments;

    SDL_Color fill = vertexColor(c.fill, alpha);
    if (fill.a > 0) {  // a fan around the centre
        vertex(m, ox, oy, fill);
        for (int i = 0; i < segments; ++i) {
            vertex(m, ox + c.radius * std::cos(i * step), oy + c.radius * std::sin(i * step), fill);
            // Vertex 0 is the centre, so the rim starts at 1 and the last triangle returns there:
            // with 16 segments it is 0, 16, 1.
            int next = i + 1 < segments ? i + 2 : 1;
            indices_.insert(indices_.end(), {0, i + 1, next});
        }
        flush(nullptr, blendOf(c.additive));
    }
    SDL_Color stroke = vertexColor(c.stroke, alpha);
    if (c.strokeWidth <= 0 || stroke.a == 0) return;
    // A stroke wider than the diameter would make this negative; held at 0, the ring becomes a
    // full disc.
    double inner = std::max(0.0, c.radius - c.strokeWidth / 2);
    for (int i = 0; i < segments; ++i) {
        double cs = std::cos(i * step), sn = std::sin(i * step);
        vertex(m, ox + outer * cs, oy + outer * sn, stroke);
        vertex(m, ox + inner * cs, oy + inner * sn, stroke);
        // Outer points have even numbers and inner ones odd. The modulo joins the last segment to
        // the first: with 16 segments, i = 15 pairs 30 with 0.
        int a = 2 * i, b = 2 * ((i + 1) % segments);
        indices_.insert(indices_.end(), {a, b, b + 1, a, b + 1, a + 1});
    }
    flush(nullptr, blendOf(c.additive));
}

void GeometryPainter::vertexBounds(float& x0, float& y0, float& x1, float& y1) const {
    // Needs at least one queued vertex: flush checks for that, and drawQuad's callers queue four
    // first.
    x0 = x1 = verts_[0].position.x;
    y0 = y1 = verts_[0].position.y;
    for (const auto& v : verts_) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
}

void GeometryPainter::flush(SDL_Texture* texture, SDL_BlendMode mode) {
    if (verts_.empty()) return;
    // Geometry wholly off the target (or outside the clip) is not sent.
    float x0, y0, x1, y1;
    vertexBounds(x0, y0, x1, y1);
    if (reachesDrawnArea(x0, y0, x1, y1)) {
        submit(texture, mode);
    } else {
        clearGeometry();
    }
}

// Sends the queue without a bounds test and always leaves it empty. The blend mode is set before
// every draw because it persists, on the texture for textured geometry and on the renderer for
// plain colour.
void GeometryPainter::submit(SDL_Texture* texture, SDL_BlendMode mode) {
    if (!indices_.empty()) {
        if (texture) {
            SDL_SetTextureBlendMode(texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometry(renderer_, texture, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    clearGeometry();
}

void GeometryPainter::clearGeometry() {
    verts_.clear();
    indices_.clear();
}

}  // namespace plat
