// The outline under a text: the glyphs' coverage spread by a soft-rimmed disc.
#include "platform/sdl/OutlineSpread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

using namespace plat;

namespace {

Uint8 alphaAt(const SDL_Surface* s, int x, int y) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    return static_cast<Uint8>(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] >> 24);
}

// The outline written plainly: for every output pixel, every pixel of the
// disc around it, weight 1 inside radius and falling to 0 over the next pixel.
double referenceAlpha(const SDL_Surface* src, int radius, int x, int y) {
    double a = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            double weight = std::clamp(radius + 1.0 - std::hypot(dx, dy), 0.0, 1.0);
            a = std::max(a, alphaAt(src, x - radius + dx, y - radius + dy) * weight);
        }
    return a;
}

}  // namespace

TEST(OutlineSpreadTest, MatchesTheDiscSpreadOfTheCoverageForEveryRadius) {
    // Random coverage with fully covered, empty and partly covered pixels,
    // touching the surface's edges.
    SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, 23, 11, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(src);
    std::mt19937 random(7);
    for (int y = 0; y < src->h; ++y)
        for (int x = 0; x < src->w; ++x) {
            int pick = static_cast<int>(random() % 4);
            Uint32 a = pick == 0 ? 255 : pick == 1 ? static_cast<Uint32>(random() % 256) : 0;
            static_cast<Uint32*>(src->pixels)[y * (src->pitch / 4) + x] = (a << 24) | 0xFFFFFFu;
        }
    for (int radius : {1, 2, 3, 6}) {
        SCOPED_TRACE("radius " + std::to_string(radius));
        SurfacePtr out = spreadOutline(src.get(), radius);
        ASSERT_TRUE(out);
        ASSERT_EQ(out->w, 23 + 2 * radius);
        ASSERT_EQ(out->h, 11 + 2 * radius);
        int worst = 0;
        for (int y = 0; y < out->h; ++y)
            for (int x = 0; x < out->w; ++x) {
                Uint32 pixel = static_cast<const Uint32*>(out->pixels)[y * (out->pitch / 4) + x];
                EXPECT_EQ(pixel & 0xFFFFFFu, 0xFFFFFFu);
                worst = std::max(worst, static_cast<int>(std::lround(
                                            std::abs((pixel >> 24) - referenceAlpha(src.get(), radius, x, y)))));
            }
        EXPECT_LE(worst, 1);  // fixed-point weights round by at most one level
    }
}

TEST(OutlineSpreadTest, ASinglePixelGrowsIntoADiscWithASoftRim) {
    SurfacePtr src(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_TRUE(src);
    static_cast<Uint32*>(src->pixels)[0] = 0xFFFFFFFFu;
    SurfacePtr out = spreadOutline(src.get(), 3);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->w, 7);
    EXPECT_EQ(alphaAt(out.get(), 3, 3), 255);  // the pixel itself
    EXPECT_EQ(alphaAt(out.get(), 0, 3), 255);  // 3 away: inside the disc
    EXPECT_EQ(alphaAt(out.get(), 1, 1), 255);  // 2.83 away
    // 3.61 away (dx 3, dy 2): on the rim, weight 0.39.
    EXPECT_NEAR(alphaAt(out.get(), 0, 1), 0.39 * 255, 2);
    EXPECT_EQ(alphaAt(out.get(), 0, 0), 0);  // 4.24 away: outside
}
