#include "platform/sdl/soft/SoftPainter.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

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

}  // namespace

SoftPainter::SoftPainter(SDL_Renderer* renderer, SdlTextRasterizer& text)
    : GeometryPainter(renderer, text), slices_(renderer), turned_(renderer) {
    clippedVerts_.reserve(1024);
    clippedIndices_.reserve(2048);
}

void SoftPainter::beginFrame() {
    slices_.beginFrame();
    turned_.beginFrame();
    pixels_.beginFrame();
}

void SoftPainter::drawGroup(Group& g, const Affine& m, double alpha) {
    if (g.drawResolution > 0 && g.drawResolution < 1) {
        drawReduced(g, m, alpha);
    } else if (picturesOnly(g, true)) {
        drawAdditiveGroup(g, m, alpha);
    } else {
        drawChildren(g, m, alpha);
    }
}

// The group's children drawn small (by the CPU when they are images only,
// else by SDL into a small target read back), then shown scaled up at 1:1.
void SoftPainter::drawReduced(Group& g, const Affine& m, double alpha) {
    const int fullW = targetW_, fullH = targetH_;
    const int w = std::max(1, static_cast<int>(std::ceil(fullW * g.drawResolution)));
    const int h = std::max(1, static_cast<int>(std::ceil(fullH * g.drawResolution)));
    if (!reduced_.prepare(renderer_, w, h, fullW, fullH)) {
        drawChildren(g, m, alpha);
        return;
    }
    const double sx = static_cast<double>(w) / fullW, sy = static_cast<double>(h) / fullH;
    const Affine toSmall = Affine{sx, 0, 0, sy, 0, 0} * m;
    SDL_Texture* shown = nullptr;
    if (picturesOnly(g, false)) {
        PixelView small = reduced_.pixels();
        std::fill(small.data, small.data + static_cast<std::ptrdiff_t>(small.pitch) * small.height, 0u);
        if (drawPicturesInto(small, SDL_Rect{0, 0, w, h}, g, toSmall, alpha, nullptr)) shown = reduced_.finish();
    }
    if (!shown) {
        drawChildrenInto(reduced_.small(), w, h, g, toSmall, alpha, [&] {
            if (reduced_.readSmall(renderer_)) shown = reduced_.finish();
        });
    } else {
        applyClip();
    }
    if (!shown) return;
    queueTargetQuad(fullW, fullH);
    flush(shown, SDL_BLENDMODE_BLEND);
}

// Every visible child an image (additive ones only, when asked), at least one.
bool SoftPainter::picturesOnly(const Group& g, bool additive) const {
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
bool SoftPainter::drawPicturesInto(PixelView dst, const SDL_Rect& clip, Group& g, const Affine& m, double alpha,
                                   AdditiveLayer* layer) {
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
        const ConstPixelView source = pixels_.of(*tex, level);
        if (!source.data) return false;
        if (level > 0) src = SDL_Rect{0, 0, source.width, source.height};
        const SoftQuad quad{static_cast<float>(px[0]), static_cast<float>(py[0]), static_cast<float>(px[1]),
                            static_cast<float>(py[1]), static_cast<float>(px[2]), static_cast<float>(py[2])};
        // Turned or scaled, an image is sampled between texels: at the
        // nearest one its edges and lines show steps.
        const bool exact = py[1] == py[0] && px[2] == px[0] && std::abs(px[1] - px[0]) == src.w &&
                           std::abs(py[2] - py[0]) == src.h;
        const SDL_Rect drawn = softDrawQuad(dst, clip, source, src, quad, col,
                                            img.additive ? SoftBlend::Add : SoftBlend::Blend,
                                            exact ? SoftSample::Nearest : SoftSample::Linear);
        if (layer) layer->touched(drawn);
        img.drawnBefore = true;
    }
    return true;
}

// Additive images drawn by the CPU into one layer, added onto the target in
// one copy; as drawn one by one, since adding does not depend on the order.
void SoftPainter::drawAdditiveGroup(Group& g, const Affine& m, double alpha) {
    const PixelView layer = additive_.begin(renderer_, targetW_, targetH_);
    const SDL_Rect clip = drawnArea();
    const bool drawn = layer.data && drawPicturesInto(layer, clip, g, m, alpha, &additive_);
    if (additive_.finish(renderer_, drawn)) ++drawCalls_;
    if (!drawn) drawChildren(g, m, alpha);
}

bool SoftPainter::drawQuad(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive, bool fresh) {
    float x0, y0, x1, y1;
    vertexBounds(x0, y0, x1, y1);
    if (!reachesDrawnArea(x0, y0, x1, y1)) {
        // Out of sight: no slice is made for it, nothing is drawn.
        clearGeometry();
        return false;
    }
    Copy copy{tex.sdl(), false, false};
    if (isUprightQuad(false)) {
        copy = useSlice(tex, src, col, additive, fresh);
    } else if (SDL_Texture* turned = useTurned(tex, src, col)) {
        flushCut(turned, blendOf(additive), false);
        return true;
    }
    if (!copy.texture) {
        clearGeometry();
        return true;
    }
    if (copy.cut) aroundCentre();
    flushCut(copy.texture, copy.opaque ? SDL_BLENDMODE_NONE : blendOf(additive), copy.cut);
    return true;
}


// Remakes the quad in verts_ as four triangles around its centre: no two of
// them form a rectangle, so SDL draws them as triangles, never as a copy.
void SoftPainter::aroundCentre() {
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
// Turns the turned quad in verts_ into a 1:1 copy of its picture sampled
// between texels, when it has held still since the last frame, and gives
// that picture; nullptr (and verts_ as it was) otherwise.
SDL_Texture* SoftPainter::useTurned(const Texture& tex, const SDL_Rect& src, SDL_Color col) {
    if (verts_.size() != 4 || indices_.size() != 6) return nullptr;
    const ConstPixelView pixels = pixels_.of(tex, 0);
    if (!pixels.data) return nullptr;
    const SoftQuad quad{verts_[0].position.x, verts_[0].position.y, verts_[1].position.x,
                        verts_[1].position.y, verts_[3].position.x, verts_[3].position.y};
    const std::uint32_t tint = static_cast<std::uint32_t>(col.r) << 16 | static_cast<std::uint32_t>(col.g) << 8 | col.b;
    const TurnedSlices::Use use = turned_.take(tex, pixels, src, quad, tint);
    if (!use.texture) return nullptr;
    const float l = static_cast<float>(use.at.x), t = static_cast<float>(use.at.y);
    const float r = l + static_cast<float>(use.at.w), b = t + static_cast<float>(use.at.h);
    const SDL_Color c{255, 255, 255, col.a};
    verts_.assign({SDL_Vertex{{l, t}, c, {0, 0}}, SDL_Vertex{{r, t}, c, {1, 0}}, SDL_Vertex{{r, b}, c, {1, 1}},
                   SDL_Vertex{{l, b}, c, {0, 1}}});
    indices_.assign({0, 1, 2, 0, 2, 3});
    return use.texture;
}

SoftPainter::Copy SoftPainter::useSlice(const Texture& tex, const SDL_Rect& src, SDL_Color col, bool additive,
                                        bool fresh) {
    float x0, y0, x1, y1;
    vertexBounds(x0, y0, x1, y1);
    // Its edges go to the nearest pixel edge, each on its own, so images
    // that share an edge (the slices of a framed box) still share it.
    const long edgeL = std::lround(x0), edgeT = std::lround(y0);
    const int w = static_cast<int>(std::lround(x1) - edgeL), h = static_cast<int>(std::lround(y1) - edgeT);
    if (w <= 0 || h <= 0) return {};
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
    SliceCache::Use use = slices_.take(tex, src, w, h, flipX, flipY, tint, state, fresh);
    if (use.madeNew) applyClip();
    if (!use.texture) {
        // A size still changing (a scale tween): small images go as cut
        // triangles, which SDL scales without a temporary surface; a large
        // one as a scaled copy, which costs SDL a few small allocations but
        // far less time than triangles over that many pixels.
        return Copy{tex.sdl(), use.unsettled && w * h < kMinScaledCopyArea, false};
    }
    // Corners in the order SDL takes for a copy: top left, then clockwise
    // (the slice already holds any mirroring).
    const float l = static_cast<float>(edgeL), t = static_cast<float>(edgeT);
    const float r = l + static_cast<float>(w), b = t + static_cast<float>(h);
    const SDL_Color c{255, 255, 255, col.a};
    // An opaque image shown fully opaque is a plain copy, SDL's fastest blit.
    const bool opaque = tex.opaque && col.a == 255 && !additive;
    verts_.assign({SDL_Vertex{{l, t}, c, {0, 0}}, SDL_Vertex{{r, t}, c, {1, 0}}, SDL_Vertex{{r, b}, c, {1, 1}},
                   SDL_Vertex{{l, b}, c, {0, 1}}});
    indices_.assign({0, 1, 2, 0, 2, 3});
    // Small images whose look changes every frame (a pulse, a fade) go as
    // cut triangles; a large one is copied and SDL rebuilds its blit.
    return Copy{use.texture, use.stateChanged && w <= kMaxCutSide && h <= kMaxCutSide, opaque};
}

void SoftPainter::flushCut(SDL_Texture* texture, SDL_BlendMode mode, bool cut) {
    if (verts_.empty()) return;
    // SDL turns an untextured two-triangle rectangle into a rect fill that
    // drops the additive mode; four triangles around the centre are drawn
    // as geometry.
    if (!texture && mode == SDL_BLENDMODE_ADD && verts_.size() == 4 && indices_.size() == 6) aroundCentre();
    // Skip geometry that lies wholly off the target (or outside the clip).
    float x0, y0, x1, y1;
    vertexBounds(x0, y0, x1, y1);
    const SDL_Rect area = drawnArea();
    if (!reachesDrawnArea(x0, y0, x1, y1)) {
        clearGeometry();
        return;
    }
    // An upright quad (its texture running along the screen's axes) is drawn
    // as a copy, which the renderer clips safely. Everything else that
    // reaches past the area is cut to it, whatever its angle: the software
    // rasteriser crashes on textured triangles that reach past the target,
    // and a quad at a quarter turn is axis-aligned but still drawn as
    // triangles, its texture running crosswise.
    const bool inside = isUprightQuad(true) ||
                        (x0 >= area.x && y0 >= area.y && x1 <= area.x + area.w && y1 <= area.y + area.h);
    if (!inside || cut) {
        clipTo(area);
        if (texture) insetTexCoords(clippedVerts_, texture);
        verts_.swap(clippedVerts_);
        indices_.swap(clippedIndices_);
    }
    submit(texture, mode);
}

// Four corners on an axis-aligned rectangle, with the texture running along
// the same axes (not at a quarter turn). Strictly upright: from the top
// left clockwise and not mirrored, the one shape SDL draws as a copy.
bool SoftPainter::isUprightQuad(bool strictly) const {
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
void SoftPainter::insetTexCoords(std::vector<SDL_Vertex>& verts, SDL_Texture* texture) {
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0 || w <= 0 || h <= 0) return;
    const float du = 0.5f / static_cast<float>(w), dv = 0.5f / static_cast<float>(h);
    for (SDL_Vertex& v : verts) {
        v.tex_coord.x = std::clamp(v.tex_coord.x, du, 1.0f - du);
        v.tex_coord.y = std::clamp(v.tex_coord.y, dv, 1.0f - dv);
    }
}

void SoftPainter::clipTo(const SDL_Rect& area) {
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
void SoftPainter::addSplit(int i0, int i1, int i2) {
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
