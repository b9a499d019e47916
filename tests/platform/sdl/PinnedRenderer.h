#pragma once
// Pins SDL's video and render drivers for one test, whatever the
// environment says, and gives them back afterwards: "software" draws
// offscreen with the software renderer, any other name through SDL's
// offscreen video driver (Mesa's EGL, no display needed).
#include <SDL.h>

#include <string>

class PinnedRenderer {
public:
    explicit PinnedRenderer(const std::string& renderer) {
        const bool software = renderer == "software";
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, software ? "dummy" : "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, renderer.c_str(), SDL_HINT_OVERRIDE);
    }
    ~PinnedRenderer() {
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    }
    PinnedRenderer(const PinnedRenderer&) = delete;
    PinnedRenderer& operator=(const PinnedRenderer&) = delete;
};
