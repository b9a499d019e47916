#include "platform/sdl/OutlineSpread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plat {

// The glyphs' coverage spread by a disc of `radius` pixels (soft at its rim),
// on a surface `radius` larger on every side: the outline under a text.
// Each output pixel is the largest coverage x weight over the disc's taps.
// The disc's full-weight part is, row by row, a run of pixels: its largest
// coverage comes from each source row's running maximum over that run,
// made once per run length. The rim's taps of one weight are weighed
// together. The loops go over whole rows of padded copies, need no bounds
// checks and vectorise.
SurfacePtr spreadOutline(SDL_Surface* src, int radius, Uint32 rgb) {
    SurfacePtr in(SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!in) return nullptr;
    const int w = in->w + 2 * radius, h = in->h + 2 * radius;
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;

    // Coverage with a margin of 2 x radius: output (x, y) reads padded
    // (x + radius + dx, y + radius + dy) for dx, dy in [-radius, radius].
    const int pad = 2 * radius, stride = in->w + 2 * pad, rows = in->h + 2 * pad;
    const std::size_t plane = static_cast<std::size_t>(stride) * static_cast<std::size_t>(rows);
    std::vector<std::uint8_t> cover(plane, 0);
    for (int y = 0; y < in->h; ++y) {
        const auto* row = static_cast<const Uint32*>(in->pixels) + y * (in->pitch / 4);
        std::uint8_t* dst = cover.data() + (y + pad) * stride + pad;
        for (int x = 0; x < in->w; ++x) dst[x] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    // The rim's taps in groups of one weight (1..254): the group's largest
    // coverage is found first, then weighed once.
    struct Tap {
        int dx, dy;
    };
    struct Ring {
        std::uint16_t weight;
        std::vector<Tap> taps;
    };
    std::vector<Ring> rim;
    std::vector<int> run(static_cast<std::size_t>(2 * radius + 1), -1);  // full taps reach |dx| <= run, by dy
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            float weight = std::clamp(radius + 1.0f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
            auto fixed = static_cast<std::uint16_t>(std::lround(weight * 255));
            if (fixed == 255) {
                int& k = run[static_cast<std::size_t>(dy + radius)];
                k = std::max(k, std::abs(dx));
            } else if (fixed > 0) {
                auto ring = std::find_if(rim.begin(), rim.end(), [&](const Ring& r) { return r.weight == fixed; });
                if (ring == rim.end()) ring = rim.insert(rim.end(), Ring{fixed, {}});
                ring->taps.push_back({dx, dy});
            }
        }

    // widest[k]: each padded row's largest coverage within k pixels either
    // side, grown one pixel at a time from the coverage itself.
    const int longest = *std::max_element(run.begin(), run.end());
    const std::size_t runs = static_cast<std::size_t>(std::max(longest, 0));
    std::vector<std::vector<std::uint8_t>> grown(runs);  // k = 1 .. longest
    std::vector<const std::uint8_t*> widest(runs + 1, cover.data());
    for (std::size_t k = 1; k <= runs; ++k) {
        const std::uint8_t* prev = widest[k - 1];
        std::vector<std::uint8_t>& cur = grown[k - 1];
        cur.assign(plane, 0);
        for (std::size_t i = 1; i + 1 < plane; ++i) cur[i] = std::max({prev[i - 1], prev[i], prev[i + 1]});
        widest[k] = cur.data();
    }

    std::vector<std::uint8_t> full(static_cast<std::size_t>(w)), most(static_cast<std::size_t>(w));
    std::vector<std::uint16_t> acc(static_cast<std::size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(full.begin(), full.end(), std::uint8_t{0});
        for (int dy = -radius; dy <= radius; ++dy) {
            const int k = run[static_cast<std::size_t>(dy + radius)];
            if (k < 0) continue;
            const std::uint8_t* s = widest[static_cast<std::size_t>(k)] + (y + radius + dy) * stride + radius;
            for (int x = 0; x < w; ++x) full[x] = std::max(full[x], s[x]);
        }
        for (int x = 0; x < w; ++x) acc[x] = static_cast<std::uint16_t>(full[x] * 255);
        for (const Ring& ring : rim) {
            std::fill(most.begin(), most.end(), std::uint8_t{0});
            for (const Tap& t : ring.taps) {
                const std::uint8_t* s = cover.data() + (y + radius + t.dy) * stride + radius + t.dx;
                for (int x = 0; x < w; ++x) most[x] = std::max(most[x], s[x]);
            }
            const std::uint16_t weight = ring.weight;
            for (int x = 0; x < w; ++x) acc[x] = std::max<std::uint16_t>(acc[x], std::uint16_t(most[x] * weight));
        }
        auto* row = static_cast<Uint32*>(out->pixels) + y * (out->pitch / 4);
        rgb &= 0xFFFFFFu;
        for (int x = 0; x < w; ++x) row[x] = (Uint32((acc[x] + 127) / 255) << 24) | rgb;
    }
    return out;
}

}  // namespace plat
