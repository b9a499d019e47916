// Draws the board art in code: the position images (hole, shadow, peg, glow,
// question mark; 128 x 128), the groove (64 x 16) and the sheet of board
// thumbnails (1024 x 1024, frames of 128 x 112, frame k = board with seq k),
// the thumbnails straight from the board catalogue.
// Usage: make_board_art [output directory]   (default: assets/images)
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/BoardLayouts.h"

namespace {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

Rgba rgb(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
Rgba mix(const Rgba& x, const Rgba& y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smooth(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// An RGBA picture in premultiplied floating point, composited "over".
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h)) {}
    int width() const { return w_; }
    int height() const { return h_; }

    void blend(int x, int y, Rgba c, double coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        const double a = clamp01(c.a * coverage);
        if (a <= 0) return;
        Rgba& d = px_[static_cast<size_t>(y * w_ + x)];
        d.r = c.r * a + d.r * (1 - a);
        d.g = c.g * a + d.g * (1 - a);
        d.b = c.b * a + d.b * (1 - a);
        d.a = a + d.a * (1 - a);
    }

    // Paints every pixel whose centre has a coverage above 0, with the colour
    // the shader gives for that point. Shaders see pixel-centre coordinates.
    using Shader = std::function<Rgba(double x, double y)>;
    using Coverage = std::function<double(double x, double y)>;
    void paint(const Coverage& cover, const Shader& shade) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double c = cover(px, py);
                if (c > 0) blend(x, y, shade(px, py), c);
            }
    }

    bool save(const std::string& path) const {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        auto* out = static_cast<std::uint8_t*>(s->pixels);
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const Rgba& p = px_[static_cast<size_t>(y * w_ + x)];
                std::uint8_t* o = out + y * s->pitch + x * 4;
                const double a = clamp01(p.a);
                auto chan = [a](double v) { return static_cast<std::uint8_t>(std::lround(255 * clamp01(a > 0 ? v / a : 0))); };
                o[0] = chan(p.r), o[1] = chan(p.g), o[2] = chan(p.b);
                o[3] = static_cast<std::uint8_t>(std::lround(255 * a));
            }
        const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

private:
    int w_, h_;
    std::vector<Rgba> px_;
};

// Antialiased coverage of an ellipse (approximate distance, fine at these sizes).
Canvas::Coverage ellipse(double cx, double cy, double rx, double ry, double soft = 1.0) {
    return [=](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        const double d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
        return clamp01(0.5 - d / soft);
    };
}
Canvas::Coverage disc(double cx, double cy, double r, double soft = 1.0) { return ellipse(cx, cy, r, r, soft); }

// Smooth value noise for the wood grain.
double hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xffff) / 65535.0;
}
double noise(double x, double y) {
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Warm, fine-grained wood; `seed` shifts the grain so neighbours differ.
Rgba wood(double x, double y, double seed = 0) {
    const double warp = noise(x * 0.04 + seed, y * 0.25) * 6 + noise(x * 0.15, y * 0.9 + seed) * 1.5;
    const double rings = 0.5 + 0.5 * std::sin((y + warp) * 0.55 + seed);
    const double fleck = noise(x * 0.6 + seed, y * 2.2) * 0.12;
    const Rgba light = rgb(0.86, 0.62, 0.36), dark = rgb(0.62, 0.38, 0.18);
    return mix(dark, light, clamp01(rings * 0.75 + fleck + 0.1));
}

// ---- the position images (128 x 128); the hole stands 32 below the centre,
// where the grooves run, and the peg stands up out of it ----

constexpr double kHoleX = 64, kHoleY = 64 + Board::PATH_OFFSET_Y;
constexpr double kPegX = 64, kPegY = 72, kPegR = 26;

void drawHole(Canvas& c) {
    // A wooden boss, seen a little from above, with a bevelled edge.
    const double rx0 = 42, ry0 = 30;
    c.paint(ellipse(kHoleX + 1.5, kHoleY + 2, rx0 + 1, ry0, 3), [](double, double) { return rgb(0.1, 0.05, 0.02, 0.45); });
    c.paint(ellipse(kHoleX, kHoleY, rx0, ry0 - 1), [&](double x, double y) {
        const double dx = (x - kHoleX) / rx0, dy = (y - kHoleY) / (ry0 - 1);
        const double r = std::sqrt(dx * dx + dy * dy);
        Rgba w = wood(x, y, 3.1);
        // Bevel: lit from the top left, dark towards the bottom right.
        const double bevel = smooth(0.72, 1.0, r) * (-(dx * 0.6 + dy * 0.8));
        return mix(w, bevel > 0 ? rgb(1, 0.9, 0.7) : rgb(0.25, 0.12, 0.05), std::abs(bevel) * 0.6);
    });
    // The bore: dark, with its far (upper) wall catching light from inside.
    const double rx = 21, ry = 14;
    c.paint(ellipse(kHoleX, kHoleY, rx + 2, ry + 2), [&](double, double y) {
        const double dy = (y - kHoleY) / (ry + 2);
        return mix(rgb(0.35, 0.2, 0.09), rgb(0.55, 0.34, 0.17), clamp01(0.5 + dy));
    });
    c.paint(ellipse(kHoleX, kHoleY, rx, ry), [&](double x, double y) {
        const double dx = (x - kHoleX) / rx, dy = (y - kHoleY) / ry;
        const double wall = clamp01(0.55 - dy * 0.9) * smooth(0.3, 1.0, std::sqrt(dx * dx + dy * dy));
        return mix(rgb(0.05, 0.025, 0.01), rgb(0.3, 0.17, 0.07), wall * 0.6);
    });
}

void drawShadow(Canvas& c) {
    // Soft contact shadow of the peg, thrown a little to the bottom right.
    c.paint(ellipse(kHoleX + 4, kHoleY + 1, 31, 12, 1), [&](double x, double y) {
        const double dx = (x - kHoleX - 4) / 31, dy = (y - kHoleY - 1) / 12;
        const double r = std::sqrt(dx * dx + dy * dy);
        return rgb(0.05, 0.02, 0.0, 0.55 * (1 - smooth(0.35, 1.0, r)));
    });
}

// The colours of one peg set: the lacquered head and the stem in the hole.
struct PegColours {
    Rgba head, stem;
};
constexpr PegColours kRedPeg{{0.78, 0.16, 0.08, 1}, {0.35, 0.08, 0.05, 1}};
// Blue stays far from the brown wood and the dark bore for every common
// kind of colour blindness.
constexpr PegColours kBluePeg{{0.12, 0.36, 0.95, 1}, {0.05, 0.14, 0.40, 1}};
// Ivory: a near-white head, for the strongest contrast with the bore.
constexpr PegColours kIvoryPeg{{1.0, 1.0, 0.97, 1}, {0.6, 0.58, 0.54, 1}};

void drawPegIn(Canvas& c, const PegColours& colours) {
    // A short stem in the hole and a lacquered round head lit from the top left.
    c.paint(ellipse(kHoleX, kHoleY - 4, 13, 7), [&](double, double) { return colours.stem; });
    c.paint(disc(kPegX, kPegY, kPegR), [&](double x, double y) {
        const double nx = (x - kPegX) / kPegR, ny = (y - kPegY) / kPegR;
        const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
        const double lx = -0.45, ly = -0.6, lz = 0.66;  // light direction, normalised
        const double diffuse = std::max(0.0, nx * lx + ny * ly + nz * lz);
        const double hx = lx, hy = ly, hz = lz + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        const double spec = std::pow(std::max(0.0, (nx * hx + ny * hy + nz * hz) / hl), 40);
        // Bounce light from the wood below warms the lower rim.
        const double bounce = std::max(0.0, ny) * (1 - nz) * 0.35;
        const Rgba& base = colours.head;
        Rgba col = rgb(base.r * (0.18 + 0.85 * diffuse) + bounce * 0.9, base.g * (0.18 + 0.85 * diffuse) + bounce * 0.5,
                       base.b * (0.18 + 0.85 * diffuse) + bounce * 0.2);
        return mix(col, rgb(1, 0.97, 0.9), clamp01(spec * 1.2));
    });
}

void drawPeg(Canvas& c) { drawPegIn(c, kRedPeg); }
void drawBluePeg(Canvas& c) { drawPegIn(c, kBluePeg); }
void drawIvoryPeg(Canvas& c) { drawPegIn(c, kIvoryPeg); }

void drawGlow(Canvas& c) {
    // A warm halo around the chosen peg, clear over the peg itself.
    c.paint([](double, double) { return 1.0; }, [](double x, double y) {
        const double r = std::hypot(x - kPegX, (y - kPegY) * 0.95);
        const double ring = std::exp(-std::pow((r - (kPegR + 4)) / 7.5, 2));
        const double outer = std::exp(-std::pow((r - (kPegR + 4)) / 20, 2)) * 0.45;
        // Clear over the peg, and faded out well before the image's edges.
        const double window = smooth(kPegR - 8, kPegR, r) * (1 - smooth(44, 54, r));
        const double a = clamp01(std::max(ring, outer) * window);
        return rgb(1.0, 0.86, 0.3, a);
    });
}

// Distance from (px, py) to the segment a-b.
double segmentDistance(double px, double py, double ax, double ay, double bx, double by) {
    const double vx = bx - ax, vy = by - ay;
    const double t = clamp01(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy));
    return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// Distance to the centre line of a question mark centred on (cx, cy).
double questionDistance(double x, double y, double cx, double cy) {
    const double R = 13, ax = cx, ay = cy - 14;  // the hook: an arc round (ax, ay)
    double angle = std::atan2(y - ay, x - ax) * 180 / M_PI;  // 0 = right, 90 = down
    // The arc runs from the left (180) over the top to the lower right (60).
    double d;
    const bool onArc = angle <= 60 || angle >= 180 || angle <= -0.0001;
    if (onArc && !(angle > 60 && angle < 180))
        d = std::abs(std::hypot(x - ax, y - ay) - R);
    else
        d = 1e9;
    const double endX = ax + R * std::cos(60 * M_PI / 180), endY = ay + R * std::sin(60 * M_PI / 180);
    d = std::min(d, std::hypot(x - (ax - R), y - ay));
    d = std::min(d, segmentDistance(x, y, endX, endY, cx, cy + 6));
    d = std::min(d, segmentDistance(x, y, cx, cy + 6, cx, cy + 10));
    return d;
}

void drawQuestion(Canvas& c) {
    const double cx = kPegX, cy = kPegY + 2, dotY = cy + 22;
    auto shape = [=](double x, double y) {
        return std::min(questionDistance(x, y, cx, cy) - 5.5, std::hypot(x - cx, y - dotY) - 6.0);
    };
    // A soft light behind, a dark outline, then the bright mark.
    c.paint(disc(cx, cy + 2, 34, 18), [](double, double) { return rgb(1, 0.95, 0.6, 0.35); });
    c.paint([=](double x, double y) { return clamp01(0.5 - (shape(x, y) - 3.5)); },
            [](double, double) { return rgb(0.25, 0.1, 0.02, 0.95); });
    c.paint([=](double x, double y) { return clamp01(0.5 - shape(x, y)); }, [=](double, double y) {
        return mix(rgb(1, 0.98, 0.72), rgb(1, 0.72, 0.12), clamp01((y - (cy - 30)) / 60));
    });
}

// ---- the groove: a short carved channel, 64 x 16 ----

void drawPath(Canvas& c) {
    c.paint([](double x, double y) { return clamp01(std::min({x, 64 - x, y - 1, 15 - y})); },
            [](double x, double y) {
                const double t = std::abs(y - 8) / 7;  // 0 on the centre line, 1 at the edge
                Rgba w = wood(x * 0.8, y * 3, 7.3);
                Rgba dark = rgb(0.2, 0.1, 0.04);
                // Channel: darkest at the bottom of the cut, lit lip on the lower edge.
                Rgba col = mix(dark, w, smooth(0.15, 0.85, t));
                if (y > 12) col = mix(col, rgb(0.95, 0.75, 0.5), 0.35);
                return col;
            });
}

// ---- the thumbnail sheet ----

constexpr int kSheetSize = 1024, kFrameW = 128, kFrameH = 112, kPerRow = 8;

void drawThumbnail(Canvas& c, const BoardLayout& l, int ox, int oy) {
    // Board units to frame pixels, fitted with a small margin and centred.
    const double bw = Board::col2x(l.cols) + 64, bh = Board::row2y(l.rows) + 64;
    const double margin = 6;
    const double s = std::min((kFrameW - 2 * margin) / bw, (kFrameH - 2 * margin) / bh);
    const double x0 = ox + (kFrameW - bw * s) / 2, y0 = oy + (kFrameH - bh * s) / 2;
    auto px = [&](int i) { return x0 + Board::col2x(l.coord(i).col) * s; };
    auto py = [&](int i) { return y0 + Board::row2y(l.coord(i).row) * s; };
    const auto data = Board::LayoutData::derive(l);
    const double thick = std::max(1.5, 14 * s);
    for (const auto& [a, b] : data->uniquePaths) {
        const double ax = px(a), ay = py(a), bx = px(b), by = py(b);
        c.paint([=](double x, double y) { return clamp01(0.5 - (segmentDistance(x, y, ax, ay, bx, by) - thick / 2)); },
                [](double, double) { return rgb(0.42, 0.24, 0.1); });
    }
    const double holeR = 40 * s, pegR = 27 * s;
    for (int i = 1; i <= l.n; ++i) {
        const double hx = px(i), hy = py(i);
        c.paint(disc(hx, hy, holeR), [=](double x, double y) {
            Rgba w = wood(x * 2, y * 2, i * 1.7);
            const double lit = -((x - hx) + (y - hy)) / (holeR * 1.4142);
            return mix(w, lit > 0 ? rgb(1, 0.9, 0.7) : rgb(0.3, 0.15, 0.05), std::abs(lit) * 0.4);
        });
        if (i == 1) {  // the starting hole stays open
            c.paint(disc(hx, hy, pegR * 0.8), [](double, double) { return rgb(0.08, 0.04, 0.02); });
            continue;
        }
        c.paint(disc(hx, hy, pegR), [=](double x, double y) {
            const double nx = (x - hx) / pegR, ny = (y - hy) / pegR;
            const double nz = std::sqrt(std::max(0.0, 1 - nx * nx - ny * ny));
            const double d = std::max(0.0, -0.45 * nx - 0.6 * ny + 0.66 * nz);
            const double spec = std::pow(d, 30);
            return mix(rgb(0.78 * (0.25 + 0.8 * d), 0.16 * (0.25 + 0.8 * d), 0.08 * (0.25 + 0.8 * d)), rgb(1, 0.95, 0.9),
                       clamp01(spec));
        });
    }
}

Canvas drawSheet() {
    Canvas sheet(kSheetSize, kSheetSize);
    for (const BoardLayout& l : BoardLayouts::all()) {
        const int k = l.seq - 1;
        drawThumbnail(sheet, l, (k % kPerRow) * kFrameW, (k / kPerRow) * kFrameH);
    }
    return sheet;
}

bool write(const Canvas& c, const std::string& dir, const char* name) {
    const std::string path = dir + "/" + name;
    if (!c.save(path)) {
        std::fprintf(stderr, "make_board_art: cannot write %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    std::printf("wrote %s (%d x %d)\n", path.c_str(), c.width(), c.height());
    return true;
}

Canvas draw(void (*fn)(Canvas&), int w = 128, int h = 128) {
    Canvas c(w, h);
    fn(c);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "assets/images";
    bool ok = write(draw(drawHole), dir, "hole.png");
    ok = write(draw(drawShadow), dir, "shadow.png") && ok;
    ok = write(draw(drawPeg), dir, "peg.png") && ok;
    ok = write(draw(drawBluePeg), dir, "peg_blue.png") && ok;
    ok = write(draw(drawIvoryPeg), dir, "peg_ivory.png") && ok;
    ok = write(draw(drawGlow), dir, "pegglow.png") && ok;
    ok = write(draw(drawQuestion), dir, "question.png") && ok;
    ok = write(draw(drawPath, 64, 16), dir, "path.png") && ok;
    ok = write(drawSheet(), dir, "layoutsheet.png") && ok;
    return ok ? 0 : 1;
}
