// Quads drawn by the CPU with stepped fixed-point texel coordinates are the
// quads drawn plainly, pixel by pixel: turned, mirrored, grown and shrunk,
// tinted and faded, added and blended, cut by a clip rectangle and reaching
// off the target.
#include "platform/sdl/soft/SoftRaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <string>

#include "platform/sdl/SurfacePtr.h"

using namespace plat;

namespace {

// Draws each quad twice, once with softDrawQuad and once with slow reference loops in doubles, and
// compares the two surfaces pixel by pixel. A Case becomes corners in quadOf, and those same
// corners go to both drawers, so only the drawing itself can differ. The source and the background
// come out the same on each call, which lets a fresh background stand for the state before
// drawing. Comparisons with the reference allow a few levels of rounding and a small share of
// outliers, while the clip test compares softDrawQuad with itself and demands equality.
constexpr int kTarget = 64;

SurfacePtr argb(int w, int h) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
}

// SDL gives the pitch in bytes, so it is divided by 4 to step in pixels: with a pitch of 256,
// pixel (2, 3) is element 3 * 64 + 2 = 194. Nothing checks the range; callers keep x and y inside
// the surface.
std::uint32_t& at(SDL_Surface* s, int x, int y) { return static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x]; }

PixelView view(SDL_Surface* s) { return {static_cast<std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4}; }

// A 16 x 12 source with opaque, clear and half-covered texels of every colour.
SurfacePtr source() {
    SurfacePtr s = argb(16, 12);
    // The seed is fixed and the standard defines this generator's sequence, so a failure shows the
    // same texels on the next run.
    std::mt19937 random(3);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const int pick = static_cast<int>(random() % 4);
            // A quarter of the picks are clear, a quarter opaque, and the rest take a random
            // alpha. The colour bits stay random even where alpha is 0, so a drawer that forgets
            // to weigh colour by alpha leaves visible marks.
            const std::uint32_t a = pick == 0 ? 0 : pick == 1 ? 255 : random() % 256;
            at(s.get(), x, y) = a << 24 | (random() & 0xffffffu);
        }
    return s;
}

// An opaque background with a gradient, so blending shows what is under it.
SurfacePtr background() {
    SurfacePtr s = argb(kTarget, kTarget);
    // The largest coordinate gives 63 * 4 = 252, so neither channel spills into the next. Pixel
    // (10, 20) is red 40, green 80, blue 64.
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x)
            at(s.get(), x, y) = 0xff000000u | static_cast<std::uint32_t>(x * 4) << 16 |
                                static_cast<std::uint32_t>(y * 4) << 8 | 0x40u;
    return s;
}

// The centre is in target pixels and the scales are target pixels per texel. The angle turns
// clockwise on screen, because y grows downwards.
struct Case {
    const char* name;
    double cx, cy, degrees, xScale, yScale;
    SDL_Color colour;
    SoftBlend blend;
};

// The corners of the whole source turned by degrees about (cx, cy), each
// axis scaled (a negative scale mirrors).
SoftQuad quadOf(const Case& c, int w, int h) {
    const double r = c.degrees * std::numbers::pi / 180.0, cs = std::cos(r), sn = std::sin(r);
    // Scales first, then turns, then moves, so the scales act along the source's own axes. For the
    // case turned 90 about (32, 30) with scales 2 and 3, corner (-8, -6) becomes (-16, -18) and
    // lands on (50, 14).
    auto corner = [&](double lx, double ly, float& x, float& y) {
        lx *= c.xScale;
        ly *= c.yScale;
        x = static_cast<float>(c.cx + lx * cs - ly * sn);
        y = static_cast<float>(c.cy + lx * sn + ly * cs);
    };
    // Three corners are enough: top left, top right and bottom left of the source. The quad is a
    // parallelogram, so the fourth follows from them.
    SoftQuad q{};
    corner(-w / 2.0, -h / 2.0, q.x0, q.y0);
    corner(w / 2.0, -h / 2.0, q.x1, q.y1);
    corner(-w / 2.0, h / 2.0, q.x3, q.y3);
    return q;
}

// The same quad drawn plainly: for every pixel centre, the texel under it
// through the inverse of the quad's mapping, tinted, faded and added or
// blended in real numbers.
void drawPlainly(SDL_Surface* target, SDL_Surface* src, const SoftQuad& q, SDL_Color colour, SoftBlend blend,
                 const SDL_Rect& clip) {
    const double ax = (q.x1 - q.x0) / src->w, ay = (q.y1 - q.y0) / src->w;  // one texel across
    const double bx = (q.x3 - q.x0) / src->h, by = (q.y3 - q.y0) / src->h;  // one texel down
    // The signed area one texel covers on the target. It is negative for a mirrored quad, which
    // makes the divisions below come out with the right sign, and it must not be zero, so a
    // flattened quad cannot be drawn here.
    const double det = ax * by - bx * ay;
    for (int y = clip.y; y < clip.y + clip.h; ++y)
        for (int x = clip.x; x < clip.x + clip.w; ++x) {
            const double px = x + 0.5 - q.x0, py = y + 0.5 - q.y0;
            // Solves px = s * ax + t * bx and py = s * ay + t * by for the texel position. In the
            // upright case the quad starts at (8, 14) with 3 pixels to a texel, so pixel (20, 20)
            // gives px 12.5 and py 6.5, hence s 4.17 and t 2.17: texel (4, 2).
            const double s = (px * by - py * bx) / det, t = (py * ax - px * ay) / det;
            // Must come before the casts below: they cut towards zero, so a position of -0.3 would
            // otherwise count as texel 0 and widen the quad.
            if (s < 0 || t < 0 || s >= src->w || t >= src->h) continue;
            const std::uint32_t texel = at(src, static_cast<int>(s), static_cast<int>(t));
            const double a = (texel >> 24) / 255.0 * colour.a / 255.0;
            // Blue, green, red, to match the shifts 0, 8 and 16 in an ARGB8888 pixel.
            const double tint[3] = {colour.b / 255.0, colour.g / 255.0, colour.r / 255.0};
            std::uint32_t& d = at(target, x, y);
            std::uint32_t out = d & 0xff000000u;
            for (int c = 0; c < 3; ++c) {
                const double under = d >> (8 * c) & 255u, over = (texel >> (8 * c) & 255u) * tint[c] * a;
                // With 100 under, a texel channel of 200, no tint and alpha 0.5, over is 100:
                // adding gives 200, blending gives 100 + 50 = 150.
                const double v = blend == SoftBlend::Add ? under + over : over + under * (1 - a);
                // Only adding can pass 255, and it is held there. The cast drops the fraction
                // instead of rounding, one reason the comparison allows a small difference.
                out |= static_cast<std::uint32_t>(std::min(255.0, v)) << (8 * c);
            }
            d = out;
        }
}

// The same, sampled between the four texels around each pixel centre,
// weighed by distance and by their alpha, the edges held.
void drawPlainlyLinear(SDL_Surface* target, SDL_Surface* src, const SoftQuad& q, SDL_Color colour, SoftBlend blend) {
    const double ax = (q.x1 - q.x0) / src->w, ay = (q.y1 - q.y0) / src->w;
    const double bx = (q.x3 - q.x0) / src->h, by = (q.y3 - q.y0) / src->h;
    const double det = ax * by - bx * ay;
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x) {
            const double px = x + 0.5 - q.x0, py = y + 0.5 - q.y0;
            const double s = (px * by - py * bx) / det, t = (py * ax - px * ay) / det;
            // The same edge test as for the nearest texel, so a pixel is either fully in the quad
            // or untouched; the sampling softens the inside, not the outline.
            if (s < 0 || t < 0 || s >= src->w || t >= src->h) continue;
            // Texel centres lie at half positions. At s = 4.75, fs is 4.25, so texel 4 weighs 0.75
            // and texel 5 weighs 0.25.
            const double fs = s - 0.5, ft = t - 0.5;
            // Left of the first texel centre fs is negative, and floor gives -1 where a plain cast
            // would give 0 and a negative weight.
            const int i = static_cast<int>(std::floor(fs)), j = static_cast<int>(std::floor(ft));
            const double wx = fs - i, wy = ft - j;
            double a = 0, c[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                // Bit 0 of k picks the column and bit 1 the row. At s = 0.2 the columns are -1 and
                // 0, both clamped to 0, so the edge texel keeps its full weight.
                const int ti = std::clamp(i + (k & 1), 0, src->w - 1), tj = std::clamp(j + (k >> 1), 0, src->h - 1);
                const double w = ((k & 1) ? wx : 1 - wx) * ((k >> 1) ? wy : 1 - wy);
                const std::uint32_t texel = at(src, ti, tj);
                // Weighing by alpha as well as distance keeps the hidden colour of clear texels
                // from bleeding into their neighbours.
                const double ta = w * (texel >> 24);
                a += ta;
                for (int ch = 0; ch < 3; ++ch) c[ch] += ta * (texel >> (8 * ch) & 255u) / 255.0;
            }
            const double alpha = a / 255.0 * colour.a / 255.0;
            const double tint[3] = {colour.b / 255.0, colour.g / 255.0, colour.r / 255.0};
            std::uint32_t& d = at(target, x, y);
            std::uint32_t out = d & 0xff000000u;
            for (int ch = 0; ch < 3; ++ch) {
                // The summed colour already carries the texels' alpha, so only the tint and the
                // fade are applied here; multiplying by alpha would count the texels' share twice.
                const double under = d >> (8 * ch) & 255u, over = c[ch] * tint[ch] * colour.a / 255.0;
                const double v = blend == SoftBlend::Add ? under + over : over + under * (1 - alpha);
                out |= static_cast<std::uint32_t>(std::min(255.0, std::max(0.0, v))) << (8 * ch);
            }
            d = out;
        }
}

// The largest difference in blue, green or red; alpha is ignored. 0xff102030 against 0xff122033
// gives 3, from blue.
int channelDifference(std::uint32_t p, std::uint32_t q) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>(p >> shift & 255u) - static_cast<int>(q >> shift & 255u)));
    return worst;
}

// With a 16 x 12 source, the shrunk case covers about 9.6 x 9.6 pixels and the last one 112 x 84,
// more than the target holds.
const Case kCases[] = {
    {"upright, grown", 32, 32, 0, 3, 3, {255, 255, 255, 255}, SoftBlend::Blend},
    {"turned 30, tinted, faded", 30, 34, 30, 2.5, 2.5, {200, 120, 255, 160}, SoftBlend::Blend},
    {"turned 90, added", 32, 30, 90, 2, 3, {255, 255, 255, 255}, SoftBlend::Add},
    {"turned 180 and mirrored, added, tinted", 33, 31, 180, -2.2, 2.7, {90, 255, 180, 200}, SoftBlend::Add},
    {"shrunk, turned 47", 32, 32, 47, 0.6, 0.8, {255, 255, 255, 230}, SoftBlend::Blend},
    {"reaching off the target", 10, 58, 20, 7, 7, {255, 220, 200, 255}, SoftBlend::Add},
};

}  // namespace

TEST(SoftRasterTest, QuadsMatchThePlainDrawing) {
    SurfacePtr src = source();
    ASSERT_TRUE(src);
    const ConstPixelView texels{static_cast<const std::uint32_t*>(src->pixels), src->w, src->h, src->pitch / 4};
    const SDL_Rect whole{0, 0, kTarget, kTarget};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SurfacePtr ours = background(), theirs = background(), before = background();
        const SoftQuad q = quadOf(c, src->w, src->h);
        const SDL_Rect touched =
            softDrawQuad(view(ours.get()), whole, texels, {0, 0, src->w, src->h}, q, c.colour, c.blend);
        drawPlainly(theirs.get(), src.get(), q, c.colour, c.blend, whole);
        // Every pixel is the same texel with the same arithmetic, within
        // rounding; the stepped texel coordinates may land on the other side
        // of a texel edge that a pixel centre all but touches.
        int far = 0, changed = 0;
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x) {
                const std::uint32_t p = at(ours.get(), x, y), s = at(theirs.get(), x, y);
                const int d = channelDifference(p, s);
                if (d > 2) ++far;
                // Checked one way only: each changed pixel must lie in the returned rectangle, but
                // the rectangle may also take in pixels that kept their value, such as those under
                // clear texels.
                if (p != at(before.get(), x, y)) {
                    ++changed;
                    EXPECT_TRUE(x >= touched.x && x < touched.x + touched.w && y >= touched.y &&
                                y < touched.y + touched.h)
                        << "changed outside the rectangle it returned, at " << x << "," << y;
                }
            }
        // Without this a drawer that does nothing would be measured only by the outlier count.
        EXPECT_GT(changed, 50) << "drew nothing";
        // Integer division, so fewer than 200 changed pixels allow no outlier at all, as in the
        // shrunk case with its 92 or so. The upright case covers 48 x 36 = 1728 pixels and allows
        // at most 8.
        EXPECT_LE(far, changed / 200) << "pixels more than 2 levels from the plain drawing, of " << changed;
    }
}

// Sampled between texels, a turned quad is the plain bilinear drawing: no
// steps along its edges or its lines.
TEST(SoftRasterTest, LinearSamplingMatchesThePlainBilinearDrawing) {
    SurfacePtr src = source();
    ASSERT_TRUE(src);
    const ConstPixelView texels{static_cast<const std::uint32_t*>(src->pixels), src->w, src->h, src->pitch / 4};
    const SDL_Rect whole{0, 0, kTarget, kTarget};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SurfacePtr ours = background(), theirs = background(), nearest = background();
        const SoftQuad q = quadOf(c, src->w, src->h);
        softDrawQuad(view(ours.get()), whole, texels, {0, 0, src->w, src->h}, q, c.colour, c.blend, SoftSample::Linear);
        softDrawQuad(view(nearest.get()), whole, texels, {0, 0, src->w, src->h}, q, c.colour, c.blend);
        drawPlainlyLinear(theirs.get(), src.get(), q, c.colour, c.blend);
        int far = 0, differs = 0, drawn = 0;
        for (int y = 0; y < kTarget; ++y)
            for (int x = 0; x < kTarget; ++x) {
                const std::uint32_t p = at(ours.get(), x, y);
                if (channelDifference(p, at(theirs.get(), x, y)) > 3) ++far;
                if (channelDifference(p, at(nearest.get(), x, y)) > 3) ++differs;
                if (p != at(background().get(), x, y)) ++drawn;
            }
        EXPECT_GT(drawn, 50);
        EXPECT_LE(far, drawn / 200) << "pixels more than 3 levels from the plain bilinear drawing, of " << drawn;
        // More than a twentieth of the drawn pixels must differ from the nearest-texel drawing,
        // which shows that the sampling argument takes effect.
        EXPECT_GT(differs, drawn / 20) << "no different from the nearest texel";
    }
}

TEST(SoftRasterTest, AClipRectangleKeepsEverythingOutsideItAndMatchesInside) {
    SurfacePtr src = source();
    ASSERT_TRUE(src);
    const ConstPixelView texels{static_cast<const std::uint32_t*>(src->pixels), src->w, src->h, src->pitch / 4};
    const Case c{"clipped", 32, 32, 25, 3.5, 3.5, {255, 255, 255, 255}, SoftBlend::Blend};
    const SoftQuad q = quadOf(c, src->w, src->h);
    const SDL_Rect clip{20, 12, 21, 30};
    SurfacePtr clipped = background(), full = background(), before = background();
    const SDL_Rect touched =
        softDrawQuad(view(clipped.get()), clip, texels, {0, 0, src->w, src->h}, q, c.colour, c.blend);
    softDrawQuad(view(full.get()), {0, 0, kTarget, kTarget}, texels, {0, 0, src->w, src->h}, q, c.colour, c.blend);
    SDL_Rect inside;
    // SDL_IntersectRect is false for an empty result, so this asks two things: something was
    // drawn, and the returned rectangle lies wholly inside the clip.
    EXPECT_TRUE(SDL_IntersectRect(&touched, &clip, &inside) && SDL_RectEquals(&inside, &touched));
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x) {
            const SDL_Point p{x, y};
            // Exact equality, with no tolerance: clipping must not shift the stepped coordinates,
            // so a row entered at x = 20 has to reach the same texels as one drawn from the quad's
            // own edge.
            const std::uint32_t expected = SDL_PointInRect(&p, &clip) ? at(full.get(), x, y) : at(before.get(), x, y);
            ASSERT_EQ(at(clipped.get(), x, y), expected) << "at " << x << "," << y;
        }
}

TEST(SoftRasterTest, DrawsNothingWhenThereIsNothingToDraw) {
    SurfacePtr src = source();
    ASSERT_TRUE(src);
    const ConstPixelView texels{static_cast<const std::uint32_t*>(src->pixels), src->w, src->h, src->pitch / 4};
    SurfacePtr target = background(), before = background();
    const SDL_Rect whole{0, 0, kTarget, kTarget};
    const SDL_Rect all{0, 0, src->w, src->h};
    // Each entry spoils one thing. The line has both edges along y = 10 and so no area; the last
    // region spans columns 8 to 16 of a source whose last column is 15, and it is refused whole,
    // not trimmed.
    struct Nothing {
        const char* name;
        SoftQuad quad;
        SDL_Color colour;
        SDL_Rect src;
    } const nothing[] = {
        {"wholly off the target", {100, 100, 140, 100, 100, 130}, {255, 255, 255, 255}, all},
        {"faded out", {10, 10, 40, 10, 10, 40}, {255, 255, 255, 0}, all},
        {"flattened to a line", {10, 10, 40, 10, 20, 10}, {255, 255, 255, 255}, all},
        {"a region beyond the source", {10, 10, 40, 10, 10, 40}, {255, 255, 255, 255}, {8, 0, 9, 12}},
    };
    for (const Nothing& n : nothing) {
        SCOPED_TRACE(n.name);
        // The target is shared by all entries and never redrawn, so a stray pixel fails its own
        // entry and those after it.
        const SDL_Rect touched = softDrawQuad(view(target.get()), whole, texels, n.src, n.quad, n.colour, SoftBlend::Add);
        EXPECT_TRUE(SDL_RectEmpty(&touched));
        EXPECT_EQ(std::memcmp(target->pixels, before->pixels, static_cast<size_t>(target->pitch) * kTarget), 0);
    }
}
