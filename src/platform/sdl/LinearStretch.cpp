/*
 * Scales pixels in two passes: across_ first takes every source row stretched to the target width,
 * then each target row blends two neighbouring rows of it. The taps for both directions are
 * recomputed when a size changes.
 */
#include "platform/sdl/LinearStretch.h"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {

// p * (256 - w) + q * w, over 256, for the four channels of two pixels.
inline std::uint32_t mix(std::uint32_t p, std::uint32_t q, std::uint32_t w) {
    // The weights add up to 256, so a channel's sum is at most 255 * 256 = 65280 and stays within
    // its 16 bits without spilling into the next. The upper pair is not shifted back: its product
    // already sits one byte higher, where it belongs.
    const std::uint32_t v = 256 - w;
    const std::uint32_t lo = ((p & 0x00ff00ffu) * v + (q & 0x00ff00ffu) * w) >> 8 & 0x00ff00ffu;
    const std::uint32_t hi = ((p >> 8 & 0x00ff00ffu) * v + (q >> 8 & 0x00ff00ffu) * w) & 0xff00ff00u;
    return lo | hi;
}

}  // namespace

void LinearStretch::taps(int from, int to, std::vector<Tap>& out) {
    out.resize(static_cast<std::size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        const double at = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(from - 1));
        // Going from 2 pixels to 4, the positions are 0, 0.25, 0.75 and 1 after clamping. The last
        // keeps index 0 with weight 256, so index + 1 stays inside the source.
        const int index = std::min(static_cast<int>(at), std::max(0, from - 2));
        const double frac = std::clamp(at - index, 0.0, 1.0);
        out[static_cast<std::size_t>(i)] = Tap{index, static_cast<std::uint32_t>(std::lround(frac * 256))};
    }
}

// Each source row is stretched across once; each target row then mixes
// two of those with one weight, a loop the compiler runs several pixels at
// a time.
void LinearStretch::operator()(ConstPixelView src, PixelView dst) {
    if (!src.data || !dst.data || src.width <= 0 || src.height <= 0) return;
    if (src.width != srcW_ || src.height != srcH_ || dst.width != dstW_ || dst.height != dstH_) {
        srcW_ = src.width;
        srcH_ = src.height;
        dstW_ = dst.width;
        dstH_ = dst.height;
        taps(srcW_, dstW_, columns_);
        taps(srcH_, dstH_, rows_);
        across_.resize(static_cast<std::size_t>(srcH_) * static_cast<std::size_t>(dstW_));
    }
    const std::size_t w = static_cast<std::size_t>(dstW_);
    for (int y = 0; y < srcH_; ++y) {
        const std::uint32_t* in = src.data + static_cast<std::ptrdiff_t>(y) * src.pitch;
        std::uint32_t* out = across_.data() + static_cast<std::size_t>(y) * w;
        for (std::size_t x = 0; x < w; ++x) {
            const Tap c = columns_[x];
            // A source one pixel wide has no second pixel to read.
            out[x] = srcW_ == 1 ? in[0] : mix(in[c.index], in[c.index + 1], c.w);
        }
    }
    for (int y = 0; y < dstH_; ++y) {
        const Tap r = rows_[static_cast<std::size_t>(y)];
        const std::uint32_t* a = across_.data() + static_cast<std::size_t>(r.index) * w;
        const std::uint32_t* b = srcH_ == 1 ? a : a + w;
        std::uint32_t* out = dst.data + static_cast<std::ptrdiff_t>(y) * dst.pitch;
        const std::uint32_t weight = r.w;
        for (std::size_t x = 0; x < w; ++x) out[x] = mix(a[x], b[x], weight);
    }
}

}  // namespace plat
