// One frame of the effects at the end of a 15-hole game: 42 victory stars
// (three at each of the 14 empty holes), the status and centre texts dancing
// and the backdrop turning, over the background, on the offscreen target at
// 480 x 853 pixels, on the renderer the headless display takes (software,
// or SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=opengles2 for OpenGL ES 2).
// Reports the update and draw time of a frame and its heap allocations: all
// of them (SDL's and the GL driver's included) and the game's own, which
// must be zero once the burst is under way.
//
// Beside it, in the same run: a bare SDL program making the same number of
// draws on the same renderer (BM_BareSameDraws), so the frame's cost can be
// read as a ratio that does not depend on how loaded the machine is; and a
// frame of a cross-fade, which draws two such screens (BM_CrossFadeFrame).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/ActorList.h"
#include "core/CacheManager.h"
#include "core/DancingText.h"
#include "core/GameUI.h"
#include "game/Actors.h"
#include "game/Spinner.h"
#include "platform/Engine.h"
#include "platform/sdl/SdlDisplay.h"

#include "AllocationCounter.h"
#include "BareRenderer.h"
#include "BareTexture.h"

namespace {

using Clock = std::chrono::steady_clock;

// The play screen's effects, laid out as the game controller lays them out.
struct EndOfGame {
    EndOfGame(plat::Display& d, bool withBackdrop) : display(d) {
        auto& stage = d.stage();
        back = d.newGroup(stage);
        auto bg = d.newImageRect(*back, "images/background.jpg", 480, 853);
        bg->x = 240;
        bg->y = 426.5;
        bg->fill = {0.96f, 0.85f, 0.6f, 1};
        if (withBackdrop) spinner = std::make_unique<Spinner>(*back, 0.02);
        effects = d.newGroup(stage);
        effects->x = 10;
        effects->y = 123;
        status = text(stage, "NO MORE MOVES", 240, 40, 24, 16);
        status->xAmplitude = 2;
        status->yAmplitude = 5;
        status->setState(DancingText::State::Visible);
        centre = text(stage, "EXCELLENT!", 240, 466, 48, 36);
        centre->setState(DancingText::State::Hidden);
        centre->setState(DancingText::State::Reveal);
        stars = ActorList::create();
    }

    std::unique_ptr<DancingText> text(plat::Group& g, const char* s, double x, double y, double size, double dx) {
        DancingText::Params p;
        p.group = &g;
        p.text = s;
        p.x = x;
        p.y = y;
        p.fontName = GameUI::uiFontName;
        p.fontSize = size;
        p.xspacing = dx;
        p.shadowOffset = 4;
        auto t = std::make_unique<DancingText>(p);
        t->setAlphaDeltas(0.05, -0.04);
        return t;
    }

    // Three stars at each of the 14 empty holes of a five-row triangle.
    void burst() {
        int hole = 0;
        for (int row = 0; row < 5; ++row) {
            for (int col = 0; col <= row; ++col, ++hole) {
                if (hole == 0) continue;  // the last peg
                Actors::createVictoryStars(*effects, 230 + (col - row / 2.0) * 92, 60 + row * 80, *stars, 3);
            }
        }
    }

    void update() {
        if (spinner) spinner->update();
        status->update();
        centre->update();
        stars->update();
    }

    plat::Display& display;
    plat::Ref<plat::Group> back, effects;
    std::unique_ptr<Spinner> spinner;
    std::unique_ptr<DancingText> status, centre;
    std::unique_ptr<ActorList> stars;
};

void BM_EffectsFrame(benchmark::State& state) {
    plat::EngineOptions options;
    options.headless = true;
    options.pixelWidth = 480;
    options.pixelHeight = 853;
    options.seed = 7;
    plat::Engine engine(options);
    CSH = std::make_unique<CacheManager>();
    preloadImages();
    {
        EndOfGame scene(engine.display(), state.range(0) != 0);
        scene.burst();
        // Warm up over one whole burst: rasters made, buffers grown, the
        // removal of dead stars run once.
        while (scene.stars->count() > 0) {
            scene.update();
            engine.display().render();
        }

        long long allocations = 0, own = 0, frames = 0, bursts = 0;
        double updateNs = 0, drawNs = 0;
        for (auto _ : state) {
            if (scene.stars->count() == 0) {  // a new burst is not a steady-state frame
                state.PauseTiming();
                scene.burst();
                ++bursts;
                state.ResumeTiming();
            }
            // VELLORA_TRACE_ALLOCS=N prints where the first N allocations of a frame come from.
            if (frames == 0 && std::getenv("VELLORA_TRACE_ALLOCS")) alloc::traceNext(std::atoi(std::getenv("VELLORA_TRACE_ALLOCS")));
            long long before = alloc::count(), ownBefore = alloc::ours();
            alloc::classify(true);
            auto t0 = Clock::now();
            scene.update();
            auto t1 = Clock::now();
            engine.display().render();
            auto t2 = Clock::now();
            alloc::classify(false);
            allocations += alloc::count() - before;
            own += alloc::ours() - ownBefore;
            updateNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
            drawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
            ++frames;
        }
        const double f = static_cast<double>(frames);
        state.counters["update_us"] = updateNs / f / 1000;
        state.counters["draw_us"] = drawNs / f / 1000;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / f;
        state.counters["own_allocs_per_frame"] = static_cast<double>(own) / f;
        state.counters["bursts"] = static_cast<double>(bursts);
        state.counters["draw_calls"] = static_cast<plat::SdlDisplay&>(engine.display()).lastDrawCalls();
        state.SetLabel(engine.display().rendererName());
        if (own != 0) state.SkipWithError("steady-state effect frames made allocations of the game's own");
    }
    CSH.reset();
}
// Argument 1: with the backdrop, as in play; 0: without it, to show its share.
BENCHMARK(BM_EffectsFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);


plat::EngineOptions phone() {
    plat::EngineOptions options;
    options.headless = true;
    options.pixelWidth = 480;
    options.pixelHeight = 853;
    options.seed = 7;
    return options;
}

// The bare SDL program's target and textures: the same renderer as the
// game's, an offscreen 480 x 853 target, the tinted background, a backdrop wheel at
// its play alpha, and the sprite sheet plain and added.
struct BareScene {
    BareScene(const std::string& background, const std::string& spinner, const std::string& sheet) {
        frame = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 480, 853);
        small = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 120, 214);
        if (small) SDL_SetTextureBlendMode(small, SDL_BLENDMODE_BLEND);
        bg = loadBareTexture(r, background.c_str());
        wheel = loadBareTexture(r, spinner.c_str());
        stars = loadBareTexture(r, sheet.c_str());
        additive = loadBareTexture(r, sheet.c_str());
        if (!loaded()) return;
        SDL_SetTextureColorMod(bg, 245, 217, 153);
        SDL_SetTextureAlphaMod(wheel, 5);
        SDL_SetTextureBlendMode(additive, SDL_BLENDMODE_ADD);
    }
    ~BareScene() {
        for (SDL_Texture* t : {frame, small, bg, wheel, stars, additive})
            if (t) SDL_DestroyTexture(t);
    }
    bool loaded() const { return frame && small && bg && wheel && stars && additive; }
    // The i-th star of a frame, at about the mean size of a burst's stars.
    void star(int i) {
        const SDL_Rect src{0, 0, 32, 32};
        const SDL_Rect at{(i * 37) % 430, (i * 61) % 800, 48, 48};
        SDL_RenderCopy(r, i % 3 ? additive : stars, &src, &at);
    }

    BareRenderer renderer;
    SDL_Renderer* r = renderer.r;
    SDL_Texture *frame = nullptr, *small = nullptr, *bg = nullptr, *wheel = nullptr, *stars = nullptr, *additive = nullptr;
};

// A bare SDL program on the same renderer: the same number of draws as the
// busiest effects frame (the background, the two turned backdrop wheels at
// their alpha into a quarter-resolution target shown over the frame, then
// upright stars of the sheet at about their mean size, added), with no
// display tree, no clipping, no slicing.
void BM_BareSameDraws(benchmark::State& state) {
    int draws = 0;
    std::string background, spinner, sheet;
    {
        plat::Engine engine(phone());
        CSH = std::make_unique<CacheManager>();
        preloadImages();
        EndOfGame scene(engine.display(), true);
        scene.burst();
        for (int i = 0; i < 20; ++i) {  // the burst at its fullest
            scene.update();
            engine.display().render();
        }
        draws = static_cast<plat::SdlDisplay&>(engine.display()).lastDrawCalls();
        background = engine.display().assetPath("images/background.jpg");
        spinner = engine.display().assetPath(Spinner::IMAGE);
        sheet = engine.display().assetPath("images/uisheet.png");
        CSH.reset();
    }
    BareScene bare(background, spinner, sheet);
    if (!bare.loaded()) {
        state.SkipWithError("cannot load the images");
        return;
    }
    SDL_Renderer* r = bare.r;
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        const long long before = alloc::count();
        // The backdrop as the game draws it: two turned wheels of about
        // 1800 pixels into a target at a quarter of the resolution, shown
        // scaled over the frame.
        SDL_SetRenderTarget(r, bare.small);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        const double turn = static_cast<double>(frames % 360);
        const SDL_Rect wheelAt{-105, -12, 450, 450};
        SDL_RenderCopyEx(r, bare.wheel, nullptr, &wheelAt, turn, nullptr, SDL_FLIP_NONE);
        SDL_RenderCopyEx(r, bare.wheel, nullptr, &wheelAt, -turn, nullptr, SDL_FLIP_HORIZONTAL);
        SDL_SetRenderTarget(r, bare.frame);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, bare.bg, nullptr, nullptr);
        SDL_RenderCopy(r, bare.small, nullptr, nullptr);
        for (int i = 3; i < draws; ++i) bare.star(i);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderFlush(r);
        allocations += alloc::count() - before;
        ++frames;
    }
    state.counters["draws"] = draws;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.SetLabel(bare.renderer.name());
}
BENCHMARK(BM_BareSameDraws)->Unit(benchmark::kMicrosecond);

// Where the bare frame's time goes: the same copies as BM_BareSameDraws
// (with 102 draws), timed part by part, each flushed on its own: the tinted
// background scaled to the screen, the two faint wheels scaled from their
// full size, and the 48-pixel stars.
void BM_BareParts(benchmark::State& state) {
    std::string background, spinner, sheet;
    {
        plat::Engine engine(phone());
        background = engine.display().assetPath("images/background.jpg");
        spinner = engine.display().assetPath(Spinner::IMAGE);
        sheet = engine.display().assetPath("images/uisheet.png");
    }
    BareScene bare(background, spinner, sheet);
    if (!bare.loaded()) {
        state.SkipWithError("cannot load the images");
        return;
    }
    SDL_Renderer* r = bare.r;
    double bgUs = 0, wheelsUs = 0, starsUs = 0;
    long long frames = 0;
    auto timed = [r](double& us, auto&& draw) {
        const auto t0 = Clock::now();
        draw();
        SDL_RenderFlush(r);
        us += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    };
    for (auto _ : state) {
        SDL_SetRenderTarget(r, bare.frame);
        SDL_RenderClear(r);
        timed(bgUs, [&] { SDL_RenderCopy(r, bare.bg, nullptr, nullptr); });
        timed(wheelsUs, [&] {
            SDL_RenderCopy(r, bare.wheel, nullptr, nullptr);
            SDL_RenderCopy(r, bare.wheel, nullptr, nullptr);
        });
        timed(starsUs, [&] {
            for (int i = 3; i < 102; ++i) bare.star(i);
        });
        SDL_SetRenderTarget(r, nullptr);
        ++frames;
    }
    const double f = static_cast<double>(frames);
    state.counters["background_us"] = bgUs / f;
    state.counters["wheels_us"] = wheelsUs / f;
    state.counters["stars_us"] = starsUs / f;
}
BENCHMARK(BM_BareParts)->Unit(benchmark::kMicrosecond);

// A frame in the middle of a cross-fade: two screens drawn, each a tinted
// background, a turning backdrop and a line of text, the upper one fading.
// Reports the mean and the slowest frame.
void BM_CrossFadeFrame(benchmark::State& state) {
    plat::Engine engine(phone());
    plat::Display& d = engine.display();
    CSH = std::make_unique<CacheManager>();
    preloadImages();
    {
        struct Screen {
            plat::Ref<plat::Group> group;
            std::unique_ptr<Spinner> spinner;
        };
        auto screen = [&](double alpha, const char* title) {
            Screen sc;
            sc.group = d.newGroup(d.stage());
            auto bg = d.newImageRect(*sc.group, "images/background.jpg", 480, 853);
            bg->x = 240;
            bg->y = 426.5;
            bg->fill = {0.96f, 0.85f, 0.6f, 1};
            sc.spinner = std::make_unique<Spinner>(*sc.group, alpha);
            d.newText(*sc.group, {title, 240, 120, 0, GameUI::uiFontName, 48, plat::TextAlign::Center});
            return sc;
        };
        Screen below = screen(0.15, "VELLORA"), above = screen(0.05, "BOARDS");
        double worstUs = 0, totalUs = 0;
        long long frames = 0, allocations = 0;
        for (int i = 0; i < 5; ++i) d.render();
        for (auto _ : state) {
            const long long before = alloc::count();
            const auto t0 = Clock::now();
            below.spinner->update();
            above.spinner->update();
            above.group->alpha = 0.5 + 0.45 * std::sin(static_cast<double>(frames) * 0.3);
            d.render();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
            allocations += alloc::count() - before;
            worstUs = std::max(worstUs, us);
            totalUs += us;
            ++frames;
        }
        state.counters["mean_ms"] = totalUs / static_cast<double>(frames) / 1000;
        state.counters["worst_ms"] = worstUs / 1000;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    }
    CSH.reset();
}
BENCHMARK(BM_CrossFadeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
