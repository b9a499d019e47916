// The engine: owns every subsystem and runs the fixed frame order.
#include "platform/Engine.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/anim/TimerQueue.h"
#include "platform/anim/TransitionManager.h"
#include "platform/core/FrameClock.h"
#include "platform/events/EventHub.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/sdl/SdlEventPump.h"
#include "platform/services/DesktopNative.h"
#include "platform/services/DeviceProbe.h"
#include "platform/audio/Mixer.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebFiles.h"
#include "platform/web/WebHttp.h"
#include "platform/web/WebLateAssets.h"
#include "platform/web/WebPage.h"
#else
#include "platform/services/CurlHttp.h"
#include "platform/services/LocalFiles.h"
#endif

namespace plat {
namespace {

// Set as the constructor's last steps and cleared in the destructor before the subsystems go, so
// engine() gives nullptr while they are torn down. Non-null also makes a second constructor throw.
Engine* g_engine = nullptr;

// The back ends that differ between the desktop and the browser.
#ifdef __EMSCRIPTEN__
using FilesBackend = WebFiles;
using HttpBackend = WebHttp;
// The page loads the stored documents folder here before the game starts.
constexpr const char* kDefaultDataDir = "/data";
// The page opens its sound at the player's first gesture (WebPage).
constexpr DeviceOpen kWindowSound = DeviceOpen::Later;
#else
using FilesBackend = LocalFiles;
using HttpBackend = CurlHttp;
// Null lets resolveDataDir go on to the user's pref path.
constexpr const char* kDefaultDataDir = nullptr;
constexpr DeviceOpen kWindowSound = DeviceOpen::Now;
#endif

// A variable that is set but empty counts as unset and gives the fallback.
std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

std::string resolveAssetDir(const EngineOptions& o) {
    if (!o.assetDir.empty()) return o.assetDir;
    return envOr("VELLORA_ASSETS", VELLORA_ASSET_DIR);
}

// The first answer wins: the option, VELLORA_DATA_DIR, the build's default folder, SDL's pref
// path, then a folder relative to the working directory.
std::string resolveDataDir(const EngineOptions& o) {
    if (!o.dataDir.empty()) return o.dataDir;
    std::string fromEnv = envOr("VELLORA_DATA_DIR", "");
    if (!fromEnv.empty()) return fromEnv;
    if (kDefaultDataDir) return kDefaultDataDir;
    std::string dir;
    // SDL returns null when it has no such folder, which leaves dir empty for the fallback below.
    // The string belongs to the caller and must go back through SDL_free.
    if (char* pref = SDL_GetPrefPath("vellora", "Vellora")) {
        dir = pref;
        SDL_free(pref);
    }
    return dir.empty() ? std::string("./vellora-data") : dir;
}

// Used only when the options hold no seed. The optional itself is tested, not its value, so an
// explicit seed of 0 is kept.
std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Walks the tree depth first, hidden objects included. The loop runs over the group's live child
// list, so nothing called from here may add or remove children.
void advanceSprites(DisplayObject& obj, double dtMs) {
    switch (obj.kind()) {
        case Kind::Sprite: static_cast<Sprite&>(obj).advance(dtMs); break;
        case Kind::Group:
        case Kind::Container:
            for (const auto& child : static_cast<Group&>(obj).children()) {
                if (child) advanceSprites(*child, dtMs);
            }
            break;
        default: break;
    }
}

}  // namespace

// Members are destroyed in reverse order: everything that holds callbacks
// goes before the events hub and the display they refer to.
struct Engine::Impl {
    // Members are built in the order they are declared below, not in the order of this list:
    // assetDir, clock and display must stay ahead of events, and events ahead of all that take its
    // guard.
    Impl(const EngineOptions& o, std::unique_ptr<Display> given)
        : assetDir(resolveAssetDir(o)),
          clock(o.headless || o.virtualClock),
          display(given ? std::move(given) : createSdlDisplay(o, assetDir)),
          events(*display, clock),
          transitions(clock, events.guard()),
          timers(clock, events.guard()),
          audio(createMixer(o.headless ? DeviceOpen::None : kWindowSound, assetDir)),
          files(resolveDataDir(o), assetDir),
          saves(o.saveThread),
          http(events.guard()),
          native(*display, events.guard(), o.headless, files.path("drafts", BaseDir::Documents)),
          random(o.seed ? *o.seed : clockSeed()),
          device(probeDevice(o.simulator)) {}

    std::string assetDir;
    FrameClock clock;
    std::unique_ptr<Display> display;
    EventHub events;
    TransitionManager transitions;
    TimerQueue timers;
    std::unique_ptr<Audio> audio;
    FilesBackend files;
    SaveWriter saves;  // goes before the files it writes
    std::function<void(const std::string&)> saveFailed;
    HttpBackend http;
    DesktopNative native;
    Random random;
    DeviceInfo device;
    LateAssets late;
    // Stays null in headless runs, whose input comes from inputSource alone.
    std::unique_ptr<SdlEventPump> pump;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<WebPage> page;
#endif
    std::function<void()> inputSource;
    // Without a sound device the engine mixes one frame's worth of samples
    // itself, so fades, pauses and completions keep time with the frames.
    std::vector<float> audioScratch = std::vector<float>(Audio::kSampleRate / config::kFramesPerSecond);
    // Raised at the start of step(), so the first frame is number 1 and 0 means none has run.
    std::uint64_t frame = 0;
    double lastFrameTime = 0;
    bool quit = false;
};

namespace {
// What the removal hook (a plain function) reaches while an engine runs.
struct RemovalTargets {
    // Both point into the running engine's Impl and are set and cleared together, so testing one
    // is enough.
    TransitionManager* transitions = nullptr;
    EventHub* events = nullptr;
} g_removal;

// A removed object takes its tweens and the touch focus with it.
void onObjectRemoved(DisplayObject* removed) {
    if (!removed || !g_removal.transitions) return;
    g_removal.transitions->cancelFor(removed);
    g_removal.events->objectRemoved(removed);
}
}  // namespace

Engine::Engine(const EngineOptions& options) : Engine(options, nullptr) {}

Engine::Engine(const EngineOptions& options, std::unique_ptr<Display> display) : options_(options) {
    // Checked before anything is touched, so a refused second engine leaves the running one's hook
    // and globals as they were.
    if (g_engine) throw std::logic_error("an engine is already running");
#ifdef __EMSCRIPTEN__
    readPageMetrics(options_);  // the canvas's own size and safe area
#endif
    // SDL counts these starts; the destructor gives this one back.
    SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
    impl_ = std::make_unique<Impl>(options_, std::move(display));
    impl_->http.setLoopbackOnly(options_.headless);
    if (!options_.headless) {
        impl_->pump = std::make_unique<SdlEventPump>(*impl_->display, impl_->events, [this] { requestQuit(); });
    }
#ifdef __EMSCRIPTEN__
    impl_->page = std::make_unique<WebPage>(static_cast<SdlDisplay&>(*impl_->display), impl_->events);
    expectLateAssets(impl_->late);
    // A page cannot close itself, and a phone browser would leave the game:
    // a back key that nothing consumed is dropped.
    impl_->events.setUnhandledBack([] {});
#else
    impl_->events.setUnhandledBack([this] { requestQuit(); });
#endif
    // Installed only once Impl is complete, and the targets before the hook, so a removal never
    // finds a half-built engine.
    g_removal = {&impl_->transitions, &impl_->events};
    g_engine = this;
    setRemovalHook(onObjectRemoved);
}

std::unique_ptr<Display> Engine::makeDisplay(EngineOptions& options) {
#ifdef __EMSCRIPTEN__
    readPageMetrics(options);
#endif
    return createSdlDisplay(options, resolveAssetDir(options));
}

// The hook goes first: destroying Impl takes transitions and events down before the display, and a
// display object removed after that must not reach them. SDL's subsystems stop last, when nothing
// in Impl uses them any more.
Engine::~Engine() {
    setRemovalHook(nullptr);
    g_removal = {};
    g_engine = nullptr;
    impl_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

Display& Engine::display() { return *impl_->display; }
Events& Engine::events() { return impl_->events; }
Transitions& Engine::transitions() { return impl_->transitions; }
Timers& Engine::timers() { return impl_->timers; }
Audio& Engine::audio() { return *impl_->audio; }
Files& Engine::files() { return impl_->files; }
Native& Engine::native() { return impl_->native; }
Http& Engine::http() { return impl_->http; }
Random& Engine::random() { return impl_->random; }
const DeviceInfo& Engine::device() const { return impl_->device; }
SaveWriter& Engine::saves() { return impl_->saves; }
void Engine::setSaveFailureListener(std::function<void(const std::string&)> fn) { impl_->saveFailed = std::move(fn); }

// Failures are told even when the time runs out, on the thread that calls this.
bool Engine::finishSaves(int limitMs) {
    const bool done = impl_->saves.drain(std::chrono::milliseconds(limitMs));
    deliverSaveFailures();
    return done;
}

// Each failure gets a guarded call of its own. Without a listener the failures are taken and
// dropped.
void Engine::deliverSaveFailures() {
    Impl& m = *impl_;
    for (const std::string& failure : m.saves.takeFailures())
        if (m.saveFailed) m.events.guard().run("save", [&] { m.saveFailed(failure); });
}
LateAssets& Engine::lateAssets() { return impl_->late; }

double Engine::getTimer() const { return impl_->clock.now(); }
std::uint64_t Engine::frameCount() const { return impl_->frame; }

std::string Engine::localDate() const {
    if (!options_.today.empty()) return options_.today;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&now, &local)) return "1970-01-01";
    char text[48];
    // tm_year counts from 1900 and tm_mon from 0: 125, 0 and 9 give "2025-01-09".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}
int Engine::unhandledErrors() const { return impl_->events.guard().reported(); }

void Engine::step() {
    Impl& m = *impl_;
    ++m.frame;
    // The clock must move before now is read, since dt and the frame event are taken from it.
    if (m.clock.isVirtual()) m.clock.setFrame(m.frame, kFrameMs);
    const double now = m.clock.now();
    const double dt = now - m.lastFrameTime;
    m.lastFrameTime = now;

    // 1. input
    if (m.frame == 1) m.events.injectSystem(SystemEvent::ApplicationStart);
    if (m.pump) m.pump->pump();
    if (m.inputSource) m.events.guard().run("input", m.inputSource);
    // 2. timers that are due
    m.timers.dispatch();
    // 3. per-frame listeners
    m.events.dispatchFrame(FrameEvent{m.frame, now});
    // 4. transitions, then sprite animation
    m.transitions.update();
    // Sprites come after the listeners, so one that a listener starts in this frame already
    // receives the whole dt.
    advanceSprites(m.display->systemLayer(), dt);
    advanceSprites(m.display->stage(), dt);
    // 5. audio and HTTP completions
    if (!m.audio->hasDevice()) m.audio->render(m.audioScratch.data(), static_cast<int>(m.audioScratch.size()));
    m.audio->dispatchCompletions();
    m.http.dispatchCompletions();
    m.events.guard().run("late assets", [&m] { m.late.dispatch(); });
    deliverSaveFailures();
    // 6. drawing
    if (options_.headless && !options_.drawEveryFrame) {
        // Takes precedence over redrawUnchanged: a headless run without drawEveryFrame skips the
        // drawing either way.
        m.display->skipRender();
    } else if (options_.redrawUnchanged) {
        m.display->render();
    } else {
        m.display->renderIfChanged();
    }
}

void Engine::run() {
#ifdef __EMSCRIPTEN__
    runInBrowser(*this);  // returns at once: the browser calls the frames
    return;
#endif
    using clock = std::chrono::steady_clock;
    const auto frameTime = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double, std::milli>(kFrameMs));
    auto next = clock::now();
    // Quit is looked at between frames only, so the frame that asks for it still runs to its end.
    while (!impl_->quit) {
        step();
        // The deadline moves on from the last deadline, not from the present time, so a late frame
        // shortens the next wait and the average rate holds. At 30 frames a second, a loop 100 ms
        // behind runs frames without sleeping until it has caught up; beyond four frames, about
        // 133 ms, the lost time is dropped.
        next += frameTime;
        auto now = clock::now();
        if (now < next) {
            std::this_thread::sleep_until(next);
        } else if (now - next > 4 * frameTime) {
            next = now;  // fell far behind (a stall): do not race to catch up
        }
    }
}

void Engine::requestQuit() {
    if (impl_->quit) return;
    // Set before the event goes out, so a handler that asks to quit again returns at the check
    // above and the event is not sent twice.
    impl_->quit = true;
    impl_->events.injectSystem(SystemEvent::ApplicationExit);
}

bool Engine::quitRequested() const { return impl_->quit; }

// Replaces the earlier source; an empty function turns it off, as step() tests it before the call.
void Engine::setInputSource(std::function<void()> fn) { impl_->inputSource = std::move(fn); }

Engine* engine() { return g_engine; }

}  // namespace plat
