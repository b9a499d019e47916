#include "platform/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "platform/sdl/SdlDisplay.h"

namespace plat {
namespace {

WebPage* g_page = nullptr;

// Device pixels of the canvas (it fills the window through the page's CSS).
EM_JS(int, pageWidthPx, (), { return Math.max(1, Math.round(window.innerWidth * (window.devicePixelRatio || 1))); });
EM_JS(int, pageHeightPx, (), { return Math.max(1, Math.round(window.innerHeight * (window.devicePixelRatio || 1))); });

// One inset from env(safe-area-inset-*), in device pixels: the page has a
// probe element whose padding is set from those values.
EM_JS(int, safeInsetPx, (int side), {
    const probe = document.getElementById('safe-area-probe');
    if (!probe) return 0;
    const names = ['padding-top', 'padding-bottom', 'padding-left', 'padding-right'];
    const css = parseFloat(getComputedStyle(probe).getPropertyValue(names[side])) || 0;
    return Math.round(css * (window.devicePixelRatio || 1));
});

// Listens for the page's own events. The back gesture or button pops a
// history entry that the page pushed, and the entry is pushed again at once,
// so the browser never leaves the game; pagehide counts as the page hidden.
EM_JS(void, installPageListeners, (), {
    const call = (name, ...args) => { if (Module['_' + name]) Module['_' + name](...args); };
    const guard = () => history.pushState({ vellora: true }, '');
    if (!history.state || !history.state.vellora) guard();
    window.addEventListener('popstate', () => { guard(); call('vellora_page_back'); });
    document.addEventListener('visibilitychange', () => call('vellora_page_visibility', document.hidden ? 1 : 0));
    window.addEventListener('pagehide', () => call('vellora_page_visibility', 1));
    window.addEventListener('pageshow', (e) => { if (e.persisted) call('vellora_page_visibility', 0); });
    window.addEventListener('resize', () => call('vellora_page_resize'));
});

void pushBackKey() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_AC_BACK;
        e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&e);
    }
}

}  // namespace

void readPageMetrics(EngineOptions& options) {
    options.headless = false;
    options.pixelWidth = pageWidthPx();
    options.pixelHeight = pageHeightPx();
    options.safeArea = Insets{safeInsetPx(0), safeInsetPx(1), safeInsetPx(2), safeInsetPx(3)};
}

WebPage::WebPage(SdlDisplay& display, EventHub& events) : display_(display), events_(events) {
    g_page = this;
    installPageListeners();
}

WebPage::~WebPage() {
    if (g_page == this) g_page = nullptr;
}

void WebPage::onVisibility(bool hidden) {
    // Handled at once, not at the next frame: a hidden page gets no frames,
    // and a page closed while hidden must already have saved.
    if (hidden == suspended_) return;
    suspended_ = hidden;
    events_.injectSystem(hidden ? SystemEvent::ApplicationSuspend : SystemEvent::ApplicationResume);
}

void WebPage::onBack() { pushBackKey(); }

void WebPage::onResize() {
    // The window event that follows re-measures the display, as on the desktop.
    if (SDL_Window* w = display_.window()) SDL_SetWindowSize(w, pageWidthPx(), pageHeightPx());
}

void runInBrowser(Engine& engine) {
    struct Pace {
        Engine* engine;
        double next = 0;
    };
    static Pace pace{&engine};
    pace.next = emscripten_get_now();
    // Animation frames come at the screen's rate (60 a second or more); a
    // frame of the game runs whenever its time has come, and a long stall
    // (a hidden tab) does not make it race to catch up.
    emscripten_set_main_loop_arg(
        [](void* arg) {
            auto& p = *static_cast<Pace*>(arg);
            const double now = emscripten_get_now();
            if (now + 2.0 < p.next) return;
            p.engine->step();
            p.next += kFrameMs;
            if (now - p.next > 4 * kFrameMs) p.next = now + kFrameMs;
        },
        &pace, 0, 1);
}

int playingChannels(Audio& audio) {
    int n = 0;
    for (int ch = 1; ch <= 32; ++ch) n += audio.isChannelPlaying(ch) ? 1 : 0;
    return n;
}

}  // namespace plat

extern "C" {
EMSCRIPTEN_KEEPALIVE void vellora_page_visibility(int hidden) {
    if (plat::g_page) plat::g_page->onVisibility(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void vellora_page_back() {
    if (plat::g_page) plat::g_page->onBack();
}
EMSCRIPTEN_KEEPALIVE void vellora_page_resize() {
    if (plat::g_page) plat::g_page->onResize();
}
EMSCRIPTEN_KEEPALIVE int vellora_playing_channels() {
    plat::Engine* e = plat::engine();
    return e ? plat::playingChannels(e->audio()) : 0;
}
}
