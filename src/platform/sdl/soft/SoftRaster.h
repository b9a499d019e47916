#pragma once
// Textured quads drawn by the CPU into 32-bit ARGB pixels: any affine shape
// (turned, scaled, mirrored), sampled at the nearest texel as SDL's software
// triangles are or between the four nearest (so a turned image keeps
// smooth edges), tinted and faded by a colour, added or alpha blended with
// SDL's own arithmetic. Each row is walked only across the quad's span, with
// no division per pixel, several times faster than SDL's triangle rasteriser.
#include <SDL.h>

#include <cstdint>

namespace plat {

struct PixelView {
    std::uint32_t* data = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // in pixels
};

struct ConstPixelView {
    const std::uint32_t* data = nullptr;
    int width = 0, height = 0;
    int pitch = 0;  // in pixels
};

enum class SoftBlend {
    Add,    // dst += src * alpha
    Blend,  // dst = src * alpha + dst * (1 - alpha), alpha kept the same way
};

enum class SoftSample {
    Nearest,  // the texel under the pixel's centre
    Linear,   // the four around it, weighed by distance and alpha
};

// The corners of region src of the source on the target: where its top
// left, top right and bottom left land (an affine quad is a parallelogram).
struct SoftQuad {
    float x0, y0;  // top left
    float x1, y1;  // top right
    float x3, y3;  // bottom left
};

// Draws region src of source as quad onto dst, inside clip, tinted by
// colour (its alpha fades it). Returns the rectangle of rows and columns it
// may have touched (empty when none).
SDL_Rect softDrawQuad(PixelView dst, const SDL_Rect& clip, ConstPixelView source, const SDL_Rect& src,
                      const SoftQuad& quad, SDL_Color colour, SoftBlend blend,
                      SoftSample sample = SoftSample::Nearest);

// Divides each pixel's colour by its alpha, in place: what drawing over
// clear pixels leaves (colours multiplied by alpha) made fit for blending.
void softUnpremultiply(PixelView pixels);

}  // namespace plat
