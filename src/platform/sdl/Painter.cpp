/*
 * Picks the painter by the renderer's flags: a software renderer gets SoftPainter, and anything
 * else, even one whose info cannot be read, gets GeometryPainter.
 */
#include "platform/sdl/Painter.h"

#include "platform/sdl/GeometryPainter.h"
#include "platform/sdl/soft/SoftPainter.h"

namespace plat {

std::unique_ptr<Painter> makePainter(SDL_Renderer* renderer, SdlTextRasterizer& text) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        return std::make_unique<SoftPainter>(renderer, text);
    }
    return std::make_unique<GeometryPainter>(renderer, text);
}

}  // namespace plat
