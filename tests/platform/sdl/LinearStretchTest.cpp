// The linear scaler against the filter written plainly in real numbers:
// pixel centres onto pixel centres, edges held, every channel on its own.
#include "platform/sdl/LinearStretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using namespace plat;

namespace {

struct Pixels {
    int w, h;
    std::vector<std::uint32_t> data;
    Pixels(int width, int height) : w(width), h(height), data(static_cast<size_t>(width) * height) {}
    std::uint32_t at(int x, int y) const { return data[static_cast<size_t>(y) * w + x]; }
};

// Where the centre of target pixel i falls among n source pixels drawn as m.
void tap(int i, int n, int m, int& index, double& frac) {
    const double at = std::clamp((i + 0.5) * n / m - 0.5, 0.0, n - 1.0);
    index = std::min(static_cast<int>(at), std::max(0, n - 2));
    frac = n == 1 ? 0 : at - index;
}

double plain(const Pixels& src, int x, int y, int dw, int dh, int shift) {
    int ix, iy;
    double fx, fy;
    tap(x, src.w, dw, ix, fx);
    tap(y, src.h, dh, iy, fy);
    auto c = [&](int px, int py) {
        return static_cast<double>(src.at(std::min(px, src.w - 1), std::min(py, src.h - 1)) >> shift & 255u);
    };
    const double top = c(ix, iy) * (1 - fx) + c(ix + 1, iy) * fx;
    const double bottom = c(ix, iy + 1) * (1 - fx) + c(ix + 1, iy + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

}  // namespace

TEST(LinearStretchTest, MatchesThePlainFilterUpAndDown) {
    struct Size {
        const char* name;
        int sw, sh, dw, dh;
    } const sizes[] = {
        {"four times", 30, 20, 120, 80},   {"a little over three times", 17, 13, 50, 41},
        {"down to a third", 64, 48, 21, 15}, {"the same size", 9, 7, 9, 7},
        {"one pixel", 1, 1, 5, 3},         {"one column", 1, 6, 4, 20},
        {"one row", 6, 1, 20, 4},
    };
    std::mt19937 random(5);
    LinearStretch stretch;
    for (const Size& s : sizes) {
        SCOPED_TRACE(s.name);
        Pixels src(s.sw, s.sh), dst(s.dw, s.dh);
        for (auto& p : src.data) p = random();  // every channel, alpha too, from 0 to 255
        // Twice: the second run reuses the tables of the first.
        for (int run = 0; run < 2; ++run) {
            std::fill(dst.data.begin(), dst.data.end(), 0u);
            stretch({src.data.data(), s.sw, s.sh, s.sw}, {dst.data.data(), s.dw, s.dh, s.dw});
            int worst = 0;
            for (int y = 0; y < s.dh; ++y)
                for (int x = 0; x < s.dw; ++x)
                    for (int shift : {0, 8, 16, 24}) {
                        const double want = plain(src, x, y, s.dw, s.dh, shift);
                        const int got = static_cast<int>(dst.at(x, y) >> shift & 255u);
                        worst = std::max(worst, static_cast<int>(std::ceil(std::abs(got - want))));
                    }
            // Weights in 256ths and two truncations.
            EXPECT_LE(worst, 3) << "run " << run;
        }
    }
}
