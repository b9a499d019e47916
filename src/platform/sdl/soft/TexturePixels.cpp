/*
 * Hands out ARGB views of a texture's kept pixels at full size or halved several times over. Level
 * 0 looks straight into the kept surface; a deeper level is looked up in copies_ and, when
 * missing, made from the level above it. Each request stamps its copy with the frame, and
 * beginFrame() frees those left unstamped, so a view of a copy must not be held across frames.
 */
#include "platform/sdl/soft/TexturePixels.h"

#include <algorithm>

namespace plat {

namespace {

constexpr std::uint64_t kIdleFrames = 300;  // ten seconds at 30 frames a second
constexpr std::uint64_t kSweepEvery = 30;
constexpr Uint32 kFormat = SDL_PIXELFORMAT_ARGB8888;
constexpr int kMaxLevel = 7;

}  // namespace

void TexturePixels::beginFrame() {
    ++frame_;
    if (frame_ % kSweepEvery != 0) return;
    // As sweeps come every 30 frames, a copy goes 301 to 330 frames after its last use.
    std::erase_if(copies_, [this](const auto& entry) { return entry.second.lastFrame + kIdleFrames < frame_; });
}

ConstPixelView TexturePixels::of(const Texture& tex, int level) {
    const SDL_Surface* kept = tex.pixels();
    if (!kept) return {};
    level = std::clamp(level, 0, kMaxLevel);
    if (level == 0) return ConstPixelView{static_cast<const std::uint32_t*>(kept->pixels), kept->w, kept->h, kept->pitch / 4};
    // Eight keys per texture: serial 5 at level 2 gives 42, and key - 1 is its level 1.
    const std::uint64_t key = tex.serial() * (kMaxLevel + 1) + static_cast<std::uint64_t>(level);
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        // The recursive call puts the level above into copies_, so at(key - 1) below finds it.
        if (level > 1 && !of(tex, level - 1).data) return {};
        SurfacePtr pixels = halve(level == 1 ? *kept : *copies_.at(key - 1).pixels);
        if (!pixels) return {};
        it = copies_.emplace(key, Copy{std::move(pixels), 0}).first;
    }
    it->second.lastFrame = frame_;
    const SDL_Surface& s = *it->second.pixels;
    return ConstPixelView{static_cast<const std::uint32_t*>(s.pixels), s.w, s.h, s.pitch / 4};
}

// Half the size (at least one pixel), each pixel the mean of the four it
// covers weighted by their alpha, so clear pixels lend no colour.
SurfacePtr TexturePixels::halve(const SDL_Surface& from) {
    // An odd last column or row is dropped (5 wide becomes 2); a side of 1 stays 1, and at() reads
    // its texel twice.
    const int w = std::max(1, from.w / 2), h = std::max(1, from.h / 2);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kFormat));
    if (!out) return nullptr;
    auto at = [&from](int x, int y) {
        x = std::min(x, from.w - 1);
        y = std::min(y, from.h - 1);
        return static_cast<const std::uint32_t*>(from.pixels)[static_cast<std::ptrdiff_t>(y) * (from.pitch / 4) + x];
    };
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
        for (int x = 0; x < w; ++x) {
            std::uint32_t a = 0, r = 0, g = 0, b = 0;
            for (std::uint32_t p : {at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1), at(2 * x + 1, 2 * y + 1)}) {
                const std::uint32_t pa = p >> 24;
                a += pa;
                r += (p >> 16 & 255) * pa;
                g += (p >> 8 & 255) * pa;
                b += (p & 255) * pa;
            }
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            // One opaque texel among three clear ones gives a = 255: alpha 64, colour unchanged.
            row[x] = (a + 2) / 4 << 24 | (r + a / 2) / a << 16 | (g + a / 2) / a << 8 | (b + a / 2) / a;
        }
    }
    return out;
}

}  // namespace plat
