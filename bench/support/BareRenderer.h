#pragma once
// The renderer a bare SDL program gets on the same terms as the game's
// headless display: under SDL's offscreen video driver, the renderer
// SDL_RENDER_DRIVER names on a hidden window (OpenGL ES 2 through Mesa's
// EGL, say); otherwise SDL's software renderer on an offscreen surface.
#include <SDL.h>

#include <string>

struct BareRenderer {
    BareRenderer() {
        const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool gpu = driver && SDL_strcasecmp(driver, "offscreen") == 0 &&
                         !(wanted && SDL_strcasecmp(wanted, "software") == 0);
        if (gpu && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            video = true;
            window = SDL_CreateWindow("bare", 0, 0, 480, 853, SDL_WINDOW_HIDDEN);
            if (window) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        }
        if (!r) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
            r = SDL_CreateSoftwareRenderer(surface);
        }
    }
    ~BareRenderer() {
        if (r) SDL_DestroyRenderer(r);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    BareRenderer(const BareRenderer&) = delete;
    BareRenderer& operator=(const BareRenderer&) = delete;

    std::string name() const {
        SDL_RendererInfo info{};
        return r && SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "none";
    }

    SDL_Renderer* r = nullptr;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    bool video = false;
};
