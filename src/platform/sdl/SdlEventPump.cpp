#include "platform/sdl/SdlEventPump.h"

#include <SDL.h>

#include "platform/sdl/KeyNames.h"

namespace plat {

void SdlEventPump::pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (onQuit_) onQuit_();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    buttonDown_ = true;
                    touch(TouchPhase::Began, e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (buttonDown_) touch(TouchPhase::Moved, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && buttonDown_) {
                    buttonDown_ = false;
                    touch(TouchPhase::Ended, e.button.x, e.button.y);
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (e.key.repeat) break;  // a held key is one press
                std::string name = keyNameFor(e.key.keysym.sym);
                if (!name.empty()) events_.injectKey(name, e.type == SDL_KEYDOWN ? KeyPhase::Down : KeyPhase::Up);
                break;
            }
            case SDL_WINDOWEVENT:
                handleWindow(e.window.event, e.window.data1, e.window.data2);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                display_.invalidate();  // the frame target's pixels are gone
                break;
            default:
                break;
        }
    }
}

void SdlEventPump::handleWindow(int event, int data1, int data2) {
    switch (event) {
#ifndef __EMSCRIPTEN__
        // In a browser the page's visibility says this instead (a canvas
        // loses the focus to the address bar without being hidden).
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            setSuspended(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            display_.invalidate();
            setSuspended(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            setSuspended(false);
            break;
#endif
        // The window system may have dropped what the window showed: the
        // next frame draws it again, even if nothing in it changed.
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            display_.invalidate();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (data1 > 0 && data2 > 0) {
                display_.resize(data1, data2);
                events_.injectResize();
            }
            break;
        default:
            break;
    }
}

void SdlEventPump::touch(TouchPhase phase, int px, int py) {
    double cx = 0, cy = 0;
    display_.pixelToContent(px, py, cx, cy);
    lastX_ = cx;
    lastY_ = cy;
    events_.injectTouch(phase, cx, cy);
}

void SdlEventPump::setSuspended(bool suspended) {
    // Minimising also takes the focus away: report each change once.
    if (suspended == suspended_) return;
    suspended_ = suspended;
    // Clearing buttonDown_ makes pump() ignore the motion and release that may still follow, so
    // the touch ends once, by Cancelled.
    if (suspended && buttonDown_) {
        buttonDown_ = false;
        events_.injectTouch(TouchPhase::Cancelled, lastX_, lastY_);
    }
    events_.injectSystem(suspended ? SystemEvent::ApplicationSuspend : SystemEvent::ApplicationResume);
}

}  // namespace plat
