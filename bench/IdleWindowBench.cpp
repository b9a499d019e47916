// CPU share of one core used by the game in a window, screen by screen,
// beside bare SDL programs in the same kind of window in the same run: one
// that draws nothing and only waits for events at 30 frames a second, and
// one that draws three full-screen layers (the tinted background and two
// faint wheels) and 40 sprites into a frame texture and shows it, paced at
// 30 frames a second. Each screen is measured twice: as the game runs (a
// frame in which nothing changed is neither drawn nor shown) and drawing
// every frame, as it did before. Each runs for SECONDS (default 6) after
// five seconds to reach the screen and settle; with --gl everything runs on
// SDL's OpenGL renderer too.
// Needs a display: scripts/idle-cpu.sh runs it under Xvfb with software
// OpenGL. Prints one line per screen.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/Startup.h"
#include "core/storyboard.h"
#include "scene/Play.h"
#include "platform/Engine.h"

#include "BareTexture.h"
#include "platform/Events.h"
#include "platform/sdl/SdlDisplay.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// The share of a core used while `run` runs for `seconds`, after `settle`.
double measure(double seconds, const std::function<void()>& settle, const std::function<void(double)>& run) {
    settle();
    const double cpu0 = cpuSeconds();
    const auto t0 = Clock::now();
    run(seconds);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    return (cpuSeconds() - cpu0) / wall;
}

// A window that shows one cleared frame and then only takes its events,
// 30 times a second.
double bareWaiting(double seconds) {
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!r) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_SetRenderDrawColor(r, 40, 30, 20, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    auto paced = [&](double s) {
        const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
        auto next = Clock::now();
        while (Clock::now() < end) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    };
    const double share = measure(seconds, [&] { paced(1); }, paced);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    return share;
}

double bare(double seconds) {
    const fs::path images = fs::path(VELLORA_ASSET_DIR) / "images";
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
    if (!r) {
        std::fprintf(stderr, "no window or renderer: %s\n", SDL_GetError());
        std::exit(1);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    std::printf("renderer: %s, GL: %s\n", info.name, std::getenv("LIBGL_ALWAYS_SOFTWARE") ? "software" : "default");
    auto load = [r](const fs::path& file) { return loadBareTexture(r, file.c_str()); };
    SDL_Texture* frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 540, 960);
    SDL_Texture* bg = load(images / "background.jpg");
    SDL_Texture* wheel = load(images / "spinner.png");
    SDL_Texture* sheet = load(images / "uisheet.png");
    SDL_SetTextureColorMod(bg, 245, 217, 153);
    SDL_SetTextureAlphaMod(wheel, 38);
    const SDL_Rect cell{0, 0, 32, 32};
    long long n = 0;
    auto draw = [&] {
        SDL_SetRenderTarget(r, frame);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, bg, nullptr, nullptr);
        const double turn = static_cast<double>(n) * 0.5;
        const SDL_Rect big{-500, -400, 1540, 1760};
        SDL_RenderCopyEx(r, wheel, nullptr, &big, turn, nullptr, SDL_FLIP_NONE);
        SDL_RenderCopyEx(r, wheel, nullptr, &big, -turn, nullptr, SDL_FLIP_NONE);
        for (int i = 0; i < 40; ++i) {
            const SDL_Rect at{(i * 37 + static_cast<int>(n)) % 500, (i * 61) % 920, 40, 40};
            SDL_RenderCopy(r, sheet, &cell, &at);
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, frame, nullptr, nullptr);
        SDL_RenderPresent(r);
        ++n;
    };
    auto paced = [&](double s) {
        const auto frameTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30));
        const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
        auto next = Clock::now();
        while (Clock::now() < end) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            draw();
            next += frameTime;
            std::this_thread::sleep_until(next);
        }
    };
    const double share = measure(seconds, [&] { paced(1); }, paced);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    return share;
}

// Where a measured run goes once the game has reached the title (or play):
// nothing, a scene, or the pause overlay over play.
struct Visit {
    const char* name;
    const char* board;  // empty: the game starts on the title
    std::function<void()> go;
};

double game(double seconds, const Visit& visit, bool everyFrame) {
    const std::string board = visit.board;
    const fs::path dir = fs::temp_directory_path() / ("vellora-idle-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    plat::EngineOptions o;
    o.headless = false;
    o.seed = 7;
    o.dataDir = (dir / "data").string();
    o.redrawUnchanged = everyFrame;
    double share = 0;
    {
        plat::Engine engine(o);
        Startup app(engine, board);
        static std::string shownRenderer;
        const std::string renderer = static_cast<plat::SdlDisplay&>(engine.display()).rendererName();
        if (renderer != shownRenderer) std::printf("game renderer: %s\n", renderer.c_str());
        shownRenderer = renderer;
        // One run of the game's own loop: the splash and the first scene
        // change pass in the first three seconds, then the visit goes to
        // its screen, which settles for two; then the measure starts.
        const auto at = Clock::now() + std::chrono::seconds(3);
        const auto start = at + std::chrono::seconds(2);
        bool gone = false;
        const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        double cpu0 = 0;
        bool measuring = false;
        auto watch = engine.events().addFrameListener([&](const plat::FrameEvent&) {
            const auto now = Clock::now();
            if (!gone && now >= at) {
                gone = true;
                if (visit.go) visit.go();
            }
            if (!measuring && now >= start) {
                measuring = true;
                cpu0 = cpuSeconds();
            } else if (measuring && now >= end) {
                share = (cpuSeconds() - cpu0) / std::chrono::duration<double>(now - start).count();
                engine.requestQuit();
            }
        });
        engine.run();
        engine.events().removeFrameListener(watch);
    }
    fs::remove_all(dir);
    return share;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "%s needs a display: run scripts/idle-cpu.sh\n", argv[0]);
        return 2;
    }
    const double seconds = argc > 1 ? std::atof(argv[1]) : 6;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no video: %s\n", SDL_GetError());
        return 1;
    }
    auto go = [](const char* scene) {
        return [scene] { storyboard->gotoScene(scene, {.effect = "fade", .time = 300}); };
    };
    const Visit visits[] = {
        {"paused game", "xhourglass10",
         [] {
             if (auto* play = dynamic_cast<Play*>(storyboard->getScene(Play::NAME))) play->pauseLocally();
         }},
        {"options", "", go("scene.Options")},
        {"statistics", "", go("scene.Stats")},
        {"scoring help", "", go("scene.Scoring")},
        {"title", "", {}},
        {"play, no input", "xhourglass10", {}},
    };
    auto runAll = [&](const char* renderer, bool software) {
        // The bare programs on the renderer the game ends up with: SDL's
        // software renderer straight onto the window, or OpenGL.
        if (software) {
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        const double waiting = bareWaiting(seconds);
        const double drawing = bare(seconds);
        SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
        std::printf("%s: bare window waiting %5.1f %%, bare window drawing %5.1f %% of a core\n", renderer,
                    waiting * 100, drawing * 100);
        std::printf("%-16s %-9s %8s %8s\n", "screen", "renderer", "before", "after");
        for (const Visit& v : visits) {
            const double before = game(seconds, v, true);
            const double after = game(seconds, v, false);
            std::printf("%-16s %-9s %7.1f %% %7.1f %%   (bare: waiting %.1f %%, drawing %.1f %%)\n", v.name, renderer,
                        before * 100, after * 100, waiting * 100, drawing * 100);
            std::fflush(stdout);
        }
    };
    runAll("software", true);
    if (argc > 2 && std::string(argv[2]) == "--gl" && !std::getenv("SDL_RENDER_DRIVER")) {
        setenv("SDL_RENDER_DRIVER", "opengl", 1);
        runAll("OpenGL", false);
        unsetenv("SDL_RENDER_DRIVER");
    }
    SDL_Quit();
    return 0;
}
