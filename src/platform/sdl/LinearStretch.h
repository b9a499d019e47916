#pragma once
// Scales 32-bit pixels up or down with a linear filter, pixel centres
// mapped onto pixel centres and the edges held, two channels at a time in
// one register. Its tables are kept between calls of the same sizes, so a
// steady stream of frames allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/sdl/SoftRaster.h"

namespace plat {

class LinearStretch {
public:
    void operator()(ConstPixelView src, PixelView dst);

private:
    struct Tap {
        int index;       // the first of the two source pixels
        std::uint32_t w;  // the second one's weight, 0..256
    };
    static void taps(int from, int to, std::vector<Tap>& out);

    int srcW_ = 0, srcH_ = 0, dstW_ = 0, dstH_ = 0;
    std::vector<Tap> columns_, rows_;
    std::vector<std::uint32_t> across_;  // every source row, stretched across
};

}  // namespace plat
