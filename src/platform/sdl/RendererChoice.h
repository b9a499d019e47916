#pragma once
// Which SDL renderer a window gets. OpenGL drawn by a software rasteriser
// (a machine without a GPU, a virtual X server) costs more than SDL's own
// software renderer, which this project tunes for exactly that case; so when
// the GL driver names a software rasteriser the window takes the software
// renderer on its own surface instead.
#include <string_view>

namespace plat {

// True when a GL_RENDERER string names a rasteriser that runs on the CPU.
bool isSoftwareRasterizer(std::string_view glRenderer);

// What the window should do once its accelerated renderer is open.
// rendererName: SDL's name for it ("opengl", "opengles2", ...); glRenderer:
// GL_RENDERER of its context (empty when unknown or not GL); userChoice: the
// SDL_RENDER_DRIVER hint, empty unless the user picked a driver.
bool preferSoftwareRenderer(std::string_view rendererName, std::string_view glRenderer, std::string_view userChoice);

}  // namespace plat
