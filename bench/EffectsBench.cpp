// One frame of the effects at the end of a 15-hole game: 42 victory stars
// (three at each of the 14 empty holes), the status and centre texts dancing
// and the backdrop turning, over the background, on the offscreen target at
// 480 x 853 pixels. Reports the update and draw time of a frame and its heap
// allocations, which must be zero once the burst is under way.
#include <benchmark/benchmark.h>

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

#include "AllocationCounter.h"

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

        long long allocations = 0, frames = 0, bursts = 0;
        double updateNs = 0, drawNs = 0;
        for (auto _ : state) {
            if (scene.stars->count() == 0) {  // a new burst is not a steady-state frame
                state.PauseTiming();
                scene.burst();
                ++bursts;
                state.ResumeTiming();
            }
            if (frames == 0 && std::getenv("VELLORA_TRACE_ALLOCS")) alloc::traceNext(std::atoi(std::getenv("VELLORA_TRACE_ALLOCS")));
            long long before = alloc::count();
            auto t0 = Clock::now();
            scene.update();
            auto t1 = Clock::now();
            engine.display().render();
            auto t2 = Clock::now();
            allocations += alloc::count() - before;
            updateNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
            drawNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
            ++frames;
        }
        const double f = static_cast<double>(frames);
        state.counters["update_us"] = updateNs / f / 1000;
        state.counters["draw_us"] = drawNs / f / 1000;
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / f;
        state.counters["bursts"] = static_cast<double>(bursts);
        //ZZ
    }
    CSH.reset();
}
// Argument 1: with the backdrop, as in play; 0: without it, to show its share.
BENCHMARK(BM_EffectsFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
