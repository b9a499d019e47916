// The frames of the game's scene changes, on the offscreen software target
// at 480 x 853: the whole game runs headless and every frame is drawn; each
// change is asked for with the effect and time its screen uses, and the
// slowest frame until the change has finished is reported (worst_ms), with
// the mean. Beside them, in the same run, a bare SDL program drawing the two
// screens a cross-fade shows (each a tinted background and two faint wheels)
// as upright copies (BM_BareTwoScreens).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

#include "BareRenderer.h"
#include "BareTexture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Edge {
    const char* name;
    const char* from;
    const char* to;
    const char* effect;
    double ms;
};

// From, to, and the effect the leaving screen asks for.
const Edge kEdges[] = {
    {"title_to_list", "scene.Title", "scene.Select", "fadeOver", 200},
    {"list_to_play", "scene.Select", "scene.Play", "fadeOver", 200},
    {"play_to_list", "scene.Play", "scene.Select", "fadeOver", 200},  // what game over's list button asks
    {"list_to_title", "scene.Select", "scene.Title", "fadeOver", 200},
    {"title_to_options", "scene.Title", "scene.Options", "fade", 200},
    {"options_to_stats", "scene.Options", "scene.Stats", "fade", 200},
    {"options_to_title", "scene.Options", "scene.Title", "fadeOver", 200},
    {"play_to_title", "scene.Play", "scene.Title", "fadeOver", 200},
};

struct Game {
    fs::path dir = fs::temp_directory_path() / ("vellora-nav-" + std::to_string(::getpid()));
    std::unique_ptr<plat::Engine> engine;
    std::unique_ptr<Startup> game;

    Game() {
        fs::remove_all(dir);
        plat::EngineOptions o;
        o.headless = true;
        o.drawEveryFrame = true;
        o.seed = 7;
        o.pixelWidth = 480;
        o.pixelHeight = 853;
        o.dataDir = (dir / "data").string();
        engine = std::make_unique<plat::Engine>(o);
        game = std::make_unique<Startup>(*engine);
        for (int i = 0; i < 120 && storyboard->getCurrentSceneName() != "scene.Title"; ++i) engine->step();
        settle();
    }
    ~Game() {
        game.reset();
        engine.reset();
        fs::remove_all(dir);
    }
    void settle() {
        for (int i = 0; i < 30; ++i) engine->step();
    }
    // Goes to `scene` untimed.
    void reach(const char* scene) {
        if (storyboard->getCurrentSceneName() == scene) return;
        storyboard->gotoScene(scene, {.effect = "crossFade", .time = 10});
        settle();
    }
};

void BM_SceneChange(benchmark::State& state) {
    const Edge& edge = kEdges[state.range(0)];
    state.SetLabel(edge.name);
    Game g;
    double worstUs = 0, totalUs = 0, buildUs = 0, fadeUs = 0, requestUs = 0;
    long long frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g.reach(edge.from);
        state.ResumeTiming();
        // The change's frames, then a few of the new screen's first. The first
        // frame holds the request, which builds the new screen, as a button's
        // handler does inside a frame.
        int after = 0;
        for (int i = 0; i < 60 && after < 3; ++i) {
            const auto t0 = Clock::now();
            if (i == 0) {
                storyboard->gotoScene(edge.to, {.effect = edge.effect, .time = edge.ms});
                requestUs = std::max(requestUs, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            }
            g.engine->step();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            worstUs = std::max(worstUs, us);
            (i == 0 ? buildUs : fadeUs) = std::max(i == 0 ? buildUs : fadeUs, us);
            totalUs += us;
            ++frames;
            if (!storyboard->isTouchBlocked()) ++after;
        }
        state.PauseTiming();
        if (storyboard->getCurrentSceneName() != edge.to) state.SkipWithError("the change did not arrive");
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worstUs / 1000;
    state.counters["first_ms"] = buildUs / 1000;  // the frame that builds the new screen
    state.counters["request_ms"] = requestUs / 1000;  // of which the request itself
    state.counters["rest_ms"] = fadeUs / 1000;        // the slowest of the others
    state.counters["mean_ms"] = totalUs / static_cast<double>(std::max(1LL, frames)) / 1000;
}
BENCHMARK(BM_SceneChange)->DenseRange(0, std::size(kEdges) - 1)->Iterations(8)->Unit(benchmark::kMillisecond);

void BM_BareTwoScreens(benchmark::State& state) {
    const fs::path images = fs::path(VELLORA_ASSET_DIR) / "images";
    BareRenderer bare;  // the renderer the game's headless display takes
    SDL_Renderer* r = bare.r;
    SDL_Texture* frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 480, 853);
    auto load = [r](const fs::path& file) { return loadBareTexture(r, file.c_str()); };
    SDL_Texture* bg = load(images / "background.jpg");
    SDL_Texture* wheel = load(images / "spinner.png");
    if (!bg || !wheel) {
        state.SkipWithError("cannot load the images");
        return;
    }
    SDL_SetTextureColorMod(bg, 245, 217, 153);
    double worstUs = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        SDL_SetRenderTarget(r, frame);
        SDL_RenderClear(r);
        for (Uint8 alpha : {Uint8(255), Uint8(128)}) {  // the screen below, then the one fading over it
            SDL_SetTextureAlphaMod(bg, alpha);
            SDL_SetTextureAlphaMod(wheel, alpha / 10);
            SDL_RenderCopy(r, bg, nullptr, nullptr);
            SDL_RenderCopy(r, wheel, nullptr, nullptr);
            SDL_RenderCopy(r, wheel, nullptr, nullptr);
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderFlush(r);
        worstUs = std::max(worstUs, std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    state.counters["worst_ms"] = worstUs / 1000;
    state.SetLabel(bare.name());
    for (SDL_Texture* t : {frame, bg, wheel}) SDL_DestroyTexture(t);
}
BENCHMARK(BM_BareTwoScreens)->Unit(benchmark::kMillisecond);

}  // namespace
