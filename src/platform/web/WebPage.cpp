#include "platform/web/WebPage.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>


#include "platform/sdl/SdlDisplay.h"
#include "platform/web/WebJs.h"

namespace plat {
namespace {

WebPage* g_page = nullptr;
void useAnimationFrames();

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

Insets pageInsets() { return Insets{js_safe_inset_px(0), js_safe_inset_px(1), js_safe_inset_px(2), js_safe_inset_px(3)}; }

}  // namespace

void readPageMetrics(EngineOptions& options) {
    options.headless = false;
    options.pixelWidth = js_page_width_px();
    options.pixelHeight = js_page_height_px();
    options.safeArea = pageInsets();
    // A phone may be held sideways when the page opens: the game lays out
    // for the upright phone and letterboxes it, as after a turn.
    options.uprightContent = true;
}

WebPage::WebPage(SdlDisplay& display, EventHub& events) : display_(display), events_(events) {
    g_page = this;
    js_install_page_listeners();
}

WebPage::~WebPage() {
    if (g_page == this) g_page = nullptr;
}

void WebPage::onVisibility(bool hidden) {
    // Handled at once, not at the next frame: a hidden page gets no frames,
    // and a page closed while hidden must already have saved.
    if (hidden == suspended_) return;
    suspended_ = hidden;
    // A browser may drop a hidden page's canvas: shown again, it is drawn
    // again even if nothing in it changed.
    if (!hidden) display_.invalidate();
    if (hidden) useAnimationFrames();
    events_.injectSystem(hidden ? SystemEvent::ApplicationSuspend : SystemEvent::ApplicationResume);
}

void WebPage::onBack() { pushBackKey(); }

void WebPage::onResize() {
    // The safe area changes with a turn or a home-screen app's bars: read it
    // again first; the window event that follows re-measures the display, as
    // on the desktop.
    display_.setSafeInsets(pageInsets());
    if (SDL_Window* w = display_.window()) SDL_SetWindowSize(w, js_page_width_px(), js_page_height_px());
}

namespace {

// How the browser calls the game's frames. Animation frames come at the
// screen's rate (60 a second or more); a frame of the game runs whenever
// its time has come, and a long stall (a hidden tab) does not make it race
// to catch up. While nothing on screen changes, animation frames would only
// keep the browser's own frame machinery busy for a picture that stays the
// same: the frames then come from a timer, 30 a second, and go back to
// animation frames with the first frame that draws. A hidden page always
// waits for animation frames, which it does not get.
struct Pace {
    Engine* engine = nullptr;
    double next = 0;
    std::uint64_t drawn = 0;  // frames drawn when the last frame ended
    int stillFrames = 0;      // frames in a row that drew nothing
    bool timed = false;       // frames come from the timer
};
Pace g_pace;
constexpr int kStillBeforeTimer = 2;

void useAnimationFrames() {
    if (!g_pace.timed) return;
    g_pace.timed = false;
    g_pace.next = emscripten_get_now();
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

void runFrame(void*) {
    Pace& p = g_pace;
    const double now = emscripten_get_now();
    if (!p.timed && now + 2.0 < p.next) return;
    p.engine->step();
    p.next += kFrameMs;
    if (now - p.next > 4 * kFrameMs) p.next = now + kFrameMs;
    const std::uint64_t drawn = p.engine->display().framesDrawn();
    p.stillFrames = drawn == p.drawn ? p.stillFrames + 1 : 0;
    p.drawn = drawn;
    const bool hidden = g_page && g_page->hidden();
    if (p.stillFrames >= kStillBeforeTimer && !hidden && !p.timed) {
        p.timed = true;
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, static_cast<int>(kFrameMs));
    } else if (p.timed && (p.stillFrames == 0 || hidden)) {
        useAnimationFrames();
    }
}

}  // namespace

void runInBrowser(Engine& engine) {
    g_pace.engine = &engine;
    g_pace.next = emscripten_get_now();
    // No simulated infinite loop: it unwinds the stack with a JavaScript
    // exception, and with WebAssembly exceptions that runs the destructors
    // of everything on it (the engine included) on the way out.
    emscripten_set_main_loop_arg(runFrame, nullptr, 0, 0);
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
// The page's gesture listeners (web/pre.js) open the sound at the first
// gesture: the context is made inside the gesture that lets it run, and no
// task before it pays for making it.
EMSCRIPTEN_KEEPALIVE void vellora_open_sound() {
    if (plat::Engine* e = plat::engine()) e->audio().openDevice();
}
EMSCRIPTEN_KEEPALIVE double vellora_frame_count() {
    plat::Engine* e = plat::engine();
    return e ? static_cast<double>(e->frameCount()) : 0;
}
// Frames drawn so far: a screen where nothing moves draws none.
EMSCRIPTEN_KEEPALIVE double vellora_frames_drawn() {
    plat::Engine* e = plat::engine();
    return e ? static_cast<double>(e->display().framesDrawn()) : 0;
}
// For measuring: 1 draws every frame, as the game did before it skipped
// frames in which nothing changed; 0 skips them again.
EMSCRIPTEN_KEEPALIVE void vellora_draw_every_frame(int on) {
    if (plat::Engine* e = plat::engine()) e->setRedrawUnchanged(on != 0);
}
EMSCRIPTEN_KEEPALIVE int vellora_playing_channels() {
    plat::Engine* e = plat::engine();
    return e ? plat::playingChannels(e->audio()) : 0;
}
}
