#include "platform/sdl/OutlineSpread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plat {

// The glyphs' coverage spread by a disc of `radius` pixels (soft at its rim),
// on a white surface `radius` larger on every side: the outline under a text.
// Each output pixel is the largest coverage x weight over the disc's taps;
// the loops run tap by tap over whole rows of a padded copy, so they need no
// bounds checks and vectorise.
SurfacePtr spreadOutline(SDL_Surface* src, int radius) {
    SurfacePtr in(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!in) return nullptr;
    const int w = in->w + 2 * radius, h = in->h + 2 * radius;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;

    // Coverage with a margin of 2 x radius: output (x, y) reads padded
    // (x + radius + dx, y + radius + dy) for dx, dy in [-radius, radius].
    const int pad = 2 * radius, stride = in->w + 2 * pad;
    std::vector<std::uint8_t> cover(static_cast<std::size_t>(stride) * (in->h + 2 * pad), 0);
    for (int y = 0; y < in->h; ++y) {
        const auto* row = static_cast<const Uint32*>(in->pixels) + y * (in->pitch / 4);
        std::uint8_t* dst = cover.data() + (y + pad) * stride + pad;
        for (int x = 0; x < in->w; ++x) dst[x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    struct Tap {
        int dx, dy;
        std::uint16_t weight;  // 0..255
    };
    std::vector<Tap> taps;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            float weight = std::clamp(radius + 1.0f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            auto fixed = static_cast<std::uint16_t>(std::lround(weight * 255));
            if (fixed > 0) taps.push_back({dx, dy, fixed});
        }

    std::vector<std::uint16_t> acc(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(acc.begin(), acc.end(), std::uint16_t{0});
        for (const Tap& t : taps) {
            const std::uint8_t* s = cover.data() + (y + radius + t.dy) * stride + radius + t.dx;
            const std::uint16_t weight = t.weight;
            for (int x = 0; x < w; ++x) acc[x] = std::max<std::uint16_t>(acc[x], std::uint16_t(s[x] * weight));
        }
        auto* row = static_cast<Uint32*>(out->pixels) + y * (out->pitch / 4);
        for (int x = 0; x < w; ++x) row[x] = (Uint32((acc[x] + 127) / 255) << 24) | 0xFFFFFFu;
    }
    return out;
}

}  // namespace plat
