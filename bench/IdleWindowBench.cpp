// CPU share of one core used by the game in a window, idle on the title and
// during play, beside a bare SDL program in the same kind of window drawing
// three full-screen layers (the tinted background and two faint wheels) and
// 40 sprites into a frame texture and showing it, paced at 30 frames a
// second. Each runs for SECONDS (default 6) after a second to settle; with
// --gl after SECONDS the game also runs on the GL renderer first.
// Needs a display: scripts/idle-cpu.sh runs it under Xvfb with software
// OpenGL. Prints one line per run and the ratios to the bare program.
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

double game(double seconds, const std::string& board) {
    const fs::path dir = fs::temp_directory_path() / ("vellora-idle-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    plat::EngineOptions o;
    o.headless = false;
    o.seed = 7;
    o.dataDir = (dir / "data").string();
    double share = 0;
    {
        plat::Engine engine(o);
        Startup app(engine, board);
        if (board.empty()) {
            std::printf("game renderer:   %s\n", static_cast<plat::SdlDisplay&>(engine.display()).rendererName().c_str());
        }
        // One run of the game's own loop: the splash and the first scene
        // change pass in the first four seconds, then the measure starts.
        const auto start = Clock::now() + std::chrono::seconds(4);
        const auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        double cpu0 = 0;
        bool measuring = false;
        auto watch = engine.events().addFrameListener([&](const plat::FrameEvent&) {
            const auto now = Clock::now();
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
    const double b = bare(seconds);
    std::printf("bare window      %5.1f %% of a core\n", b * 100);
    auto report = [&](const char* what, double share) {
        std::printf("%-16s %5.1f %% of a core  (%.2f x bare)\n", what, share * 100, share / b);
    };
    // With --gl too: the game as it draws on the GL renderer SDL picks
    // first, for comparison in the same run.
    if (argc > 2 && std::string(argv[2]) == "--gl" && !std::getenv("SDL_RENDER_DRIVER")) {
        setenv("SDL_RENDER_DRIVER", "opengl", 1);
        report("title, GL", game(seconds, ""));
        report("play, GL", game(seconds, "xhourglass10"));
        unsetenv("SDL_RENDER_DRIVER");
    }
    report("title, idle", game(seconds, ""));
    report("play, idle", game(seconds, "xhourglass10"));
    SDL_Quit();
    return 0;
}
