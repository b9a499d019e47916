#include "platform/sdl/soft/SoftRaster.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

constexpr double kEpsilon = 1e-9;

// Narrows [lo, hi) to the x where a + b * x lies in [0, limit).
void narrow(double a, double b, double limit, double& lo, double& hi) {
    if (std::abs(b) < kEpsilon) {
        if (a < 0 || a >= limit) hi = lo;  // never inside on this row
        return;
    }
    double from = (0 - a) / b, to = (limit - a) / b;
    if (b < 0) std::swap(from, to);
    lo = std::max(lo, from);
    hi = std::min(hi, to);
}

inline std::uint32_t channel(std::uint32_t p, int shift) { return p >> shift & 255u; }

// The tint and fade of a quad as factors on a texel's channels times its
// alpha: SDL's arithmetic (the texel tinted, then multiplied by its alpha)
// in one multiplication per channel.
struct Factors {
    explicit Factors(const SDL_Color& c)
        : a(static_cast<float>(c.a) / 255.0f),
          r(static_cast<float>(c.r) * a / 65025.0f),
          g(static_cast<float>(c.g) * a / 65025.0f),
          b(static_cast<float>(c.b) * a / 65025.0f) {}
    float a, r, g, b;
};

// Adds colour channels (already weighed by their alpha) to what is there, or
// lays them over it with that alpha; the alpha is only worked out to blend.
template <SoftBlend kBlend, class Alpha>
inline void combine(std::uint32_t& d, std::uint32_t r, std::uint32_t g, std::uint32_t b, Alpha alphaOf) {
    if constexpr (kBlend == SoftBlend::Add) {
        const std::uint32_t dr = std::min(255u, channel(d, 16) + r);
        const std::uint32_t dg = std::min(255u, channel(d, 8) + g);
        const std::uint32_t db = std::min(255u, channel(d, 0) + b);
        d = (d & 0xff000000u) | dr << 16 | dg << 8 | db;
    } else {
        const std::uint32_t a = alphaOf();
        const std::uint32_t keep = 255 - a;
        const std::uint32_t da = a + keep * channel(d, 24) / 255;
        const std::uint32_t dr = r + keep * channel(d, 16) / 255;
        const std::uint32_t dg = g + keep * channel(d, 8) / 255;
        const std::uint32_t db = b + keep * channel(d, 0) / 255;
        d = da << 24 | std::min(255u, dr) << 16 | std::min(255u, dg) << 8 | std::min(255u, db);
    }
}

// Adds the tinted texel times its alpha, or blends it over what is there.
template <SoftBlend kBlend>
inline void put(std::uint32_t& d, std::uint32_t texel, const Factors& f) {
    const std::uint32_t ta = texel >> 24;
    if (ta == 0) return;
    const float w = static_cast<float>(ta);
    const auto r = static_cast<std::uint32_t>(static_cast<float>(channel(texel, 16)) * w * f.r);
    const auto g = static_cast<std::uint32_t>(static_cast<float>(channel(texel, 8)) * w * f.g);
    const auto b = static_cast<std::uint32_t>(static_cast<float>(channel(texel, 0)) * w * f.b);
    combine<kBlend>(d, r, g, b, [&] { return static_cast<std::uint32_t>(w * f.a); });
}

// The same with the colour sampled between texels: a weight of alpha
// (0..255) and the colour channels already multiplied by it (0..255 each).
template <SoftBlend kBlend>
inline void putWeighted(std::uint32_t& d, float alpha, float r0, float g0, float b0, const Factors& f) {
    if (alpha <= 0) return;
    const auto r = static_cast<std::uint32_t>(r0 * 255.0f * f.r);
    const auto g = static_cast<std::uint32_t>(g0 * 255.0f * f.g);
    const auto b = static_cast<std::uint32_t>(b0 * 255.0f * f.b);
    combine<kBlend>(d, r, g, b, [&] { return std::min(255u, static_cast<std::uint32_t>(alpha * f.a)); });
}

// The four texels around (s, t) (16.16 fixed point, texel centres at .5),
// weighed by distance and by their alpha, so clear texels lend no colour;
// the edges held.
template <SoftBlend kBlend>
inline void putLinear(std::uint32_t& d, const std::uint32_t* texels, int pitch, int w, int h, std::int32_t s,
                      std::int32_t t, const Factors& f) {
    const std::int32_t sx = s - 32768, ty = t - 32768;
    const int i0 = sx >> 16, j0 = ty >> 16;
    const std::uint32_t fx = static_cast<std::uint32_t>(sx >> 8) & 255u, fy = static_cast<std::uint32_t>(ty >> 8) & 255u;
    const int ia = std::clamp(i0, 0, w - 1), ib = std::clamp(i0 + 1, 0, w - 1);
    const int ja = std::clamp(j0, 0, h - 1), jb = std::clamp(j0 + 1, 0, h - 1);
    const std::uint32_t* rowA = texels + static_cast<std::ptrdiff_t>(ja) * pitch;
    const std::uint32_t* rowB = texels + static_cast<std::ptrdiff_t>(jb) * pitch;
    const std::uint32_t taps[4] = {rowA[ia], rowA[ib], rowB[ia], rowB[ib]};
    const std::uint32_t weights[4] = {(256 - fx) * (256 - fy) >> 8, fx * (256 - fy) >> 8, (256 - fx) * fy >> 8,
                                      fx * fy >> 8};
    std::uint32_t a = 0, r = 0, g = 0, b = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t wa = weights[k] * (taps[k] >> 24);
        a += wa;
        r += wa * channel(taps[k], 16);
        g += wa * channel(taps[k], 8);
        b += wa * channel(taps[k], 0);
    }
    if (a == 0) return;
    constexpr float kAlpha = 1.0f / 256.0f, kColour = 1.0f / (256.0f * 255.0f);
    putWeighted<kBlend>(d, static_cast<float>(a) * kAlpha, static_cast<float>(r) * kColour,
                        static_cast<float>(g) * kColour, static_cast<float>(b) * kColour, f);
}

template <SoftBlend kBlend, bool kLinear>
void spans(PixelView dst, int rowFrom, int rowTo, const SDL_Rect& clip, ConstPixelView source, const SDL_Rect& src,
           const SoftQuad& q, SDL_Color colour, SDL_Rect& touched) {
    // Texel coordinates (s, t) of a target point: the inverse of
    // p = corner + s * ex + t * ey.
    const double exx = (q.x1 - q.x0) / src.w, exy = (q.y1 - q.y0) / src.w;
    const double eyx = (q.x3 - q.x0) / src.h, eyy = (q.y3 - q.y0) / src.h;
    const double det = exx * eyy - eyx * exy;
    if (std::abs(det) < kEpsilon) return;
    const double sdx = eyy / det, sdy = -eyx / det;  // ds per pixel across and down
    const double tdx = -exy / det, tdy = exx / det;
    const std::int32_t stepS = static_cast<std::int32_t>(std::lround(sdx * 65536.0));
    const std::int32_t stepT = static_cast<std::int32_t>(std::lround(tdx * 65536.0));
    const Factors factors(colour);
    int left = clip.x + clip.w, right = clip.x;
    for (int y = rowFrom; y < rowTo; ++y) {
        // At the centre of pixel x of this row: s = s0 + sdx * x, t = t0 + tdx * x.
        const double oy = y + 0.5 - q.y0, ox = 0.5 - q.x0;
        const double s0 = sdx * ox + sdy * oy, t0 = tdx * ox + tdy * oy;
        double lo = clip.x, hi = clip.x + clip.w;
        narrow(s0, sdx, src.w, lo, hi);
        narrow(t0, tdx, src.h, lo, hi);
        const int xs = static_cast<int>(std::ceil(lo)), xe = static_cast<int>(std::ceil(hi));
        if (xs >= xe) continue;
        left = std::min(left, xs);
        right = std::max(right, xe);
        std::int32_t s = static_cast<std::int32_t>(std::lround((s0 + sdx * xs) * 65536.0));
        std::int32_t t = static_cast<std::int32_t>(std::lround((t0 + tdx * xs) * 65536.0));
        std::uint32_t* out = dst.data + static_cast<std::ptrdiff_t>(y) * dst.pitch;
        const std::uint32_t* texels = source.data + static_cast<std::ptrdiff_t>(src.y) * source.pitch + src.x;
        for (int x = xs; x < xe; ++x, s += stepS, t += stepT) {
            if constexpr (kLinear) {
                putLinear<kBlend>(out[x], texels, source.pitch, src.w, src.h, s, t, factors);
            } else {
                const int si = std::clamp(s >> 16, 0, src.w - 1), ti = std::clamp(t >> 16, 0, src.h - 1);
                put<kBlend>(out[x], texels[static_cast<std::ptrdiff_t>(ti) * source.pitch + si], factors);
            }
        }
        touched.y = std::min(touched.y, y);
        touched.h = std::max(touched.h, y + 1);  // the bottom, turned into a height below
    }
    touched.x = left;
    touched.w = right;
}

}  // namespace

SDL_Rect softDrawQuad(PixelView dst, const SDL_Rect& clip, ConstPixelView source, const SDL_Rect& src,
                      const SoftQuad& quad, SDL_Color colour, SoftBlend blend, SoftSample sample) {
    const SDL_Rect none{0, 0, 0, 0};
    if (!dst.data || !source.data || src.w <= 0 || src.h <= 0 || colour.a == 0) return none;
    if (src.x < 0 || src.y < 0 || src.x + src.w > source.width || src.y + src.h > source.height) return none;
    SDL_Rect area;
    const SDL_Rect whole{0, 0, dst.width, dst.height};
    if (!SDL_IntersectRect(&clip, &whole, &area)) return none;
    const float y2 = quad.y1 + quad.y3 - quad.y0;
    const float top = std::min({quad.y0, quad.y1, y2, quad.y3});
    const float bottom = std::max({quad.y0, quad.y1, y2, quad.y3});
    const int rowFrom = std::max(area.y, static_cast<int>(std::floor(top)));
    const int rowTo = std::min(area.y + area.h, static_cast<int>(std::ceil(bottom)) + 1);
    if (rowFrom >= rowTo) return none;
    SDL_Rect touched{0, rowTo, 0, rowFrom};
    const bool linear = sample == SoftSample::Linear;
    if (blend == SoftBlend::Add && linear) {
        spans<SoftBlend::Add, true>(dst, rowFrom, rowTo, area, source, src, quad, colour, touched);
    } else if (blend == SoftBlend::Add) {
        spans<SoftBlend::Add, false>(dst, rowFrom, rowTo, area, source, src, quad, colour, touched);
    } else if (linear) {
        spans<SoftBlend::Blend, true>(dst, rowFrom, rowTo, area, source, src, quad, colour, touched);
    } else {
        spans<SoftBlend::Blend, false>(dst, rowFrom, rowTo, area, source, src, quad, colour, touched);
    }
    if (touched.w <= touched.x || touched.h <= touched.y) return none;
    return SDL_Rect{touched.x, touched.y, touched.w - touched.x, touched.h - touched.y};
}

void softUnpremultiply(PixelView pixels) {
    for (int y = 0; y < pixels.height; ++y) {
        std::uint32_t* row = pixels.data + static_cast<std::ptrdiff_t>(y) * pixels.pitch;
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            auto divided = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = a << 24 | divided(p >> 16 & 255) << 16 | divided(p >> 8 & 255) << 8 | divided(p & 255);
        }
    }
}

}  // namespace plat
