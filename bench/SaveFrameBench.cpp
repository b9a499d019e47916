// Frames while the game saves: every frame changes an option and saves the
// settings and the game in progress, on the whole game running headless on
// the title with every frame drawn. Reported: the slowest frame (worst_ms)
// and the mean, with the saves on the writer thread (BM_SavesOnTheWriter)
// and, beside them, run where they are asked for (BM_SavesInPlace).
// Run it under a slow disk to see what the writer spares the frames:
//   LD_PRELOAD=build/release/lib/libvellora_slow_fsync.so VELLORA_FSYNC_DELAY_MS=100
//   build/release/bin/bench_SaveFrameBench  (one command line)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Startup.h"
#include "core/UserData.h"
#include "core/storyboard.h"
#include "game/SavedGame.h"
#include "platform/Engine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void savingFrames(benchmark::State& state, bool writerThread) {
    const fs::path dir = fs::temp_directory_path() / ("vellora-savebench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    double worst = 0, total = 0;
    long frames = 0;
    {
        plat::EngineOptions o;
        o.headless = true;
        o.drawEveryFrame = true;
        o.seed = 7;
        o.saveThread = writerThread;
        o.dataDir = (dir / "data").string();
        plat::Engine engine(o);
        auto game = std::make_unique<Startup>(engine);
        for (int i = 0; i < 120 && storyboard->getCurrentSceneName() != "scene.Title"; ++i) engine.step();
        engine.finishSaves(5000);
        SavedGame g;
        g.layout = "xhourglass10";
        g.startHole = 1;
        g.positions = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        for (auto _ : state) {
            const auto t0 = Clock::now();
            USR->data->wantMusic = !USR->data->wantMusic;
            USR->save();
            g.ticks = static_cast<int>(frames);
            g.save(engine.files());
            engine.step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            worst = std::max(worst, ms);
            total += ms;
            ++frames;
        }
        engine.finishSaves(30000);
        game.reset();
    }
    fs::remove_all(dir);
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = frames ? total / frames : 0;
}

void BM_SavesOnTheWriter(benchmark::State& state) { savingFrames(state, true); }
void BM_SavesInPlace(benchmark::State& state) { savingFrames(state, false); }

}  // namespace

BENCHMARK(BM_SavesOnTheWriter)->Iterations(60)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavesInPlace)->Iterations(60)->Unit(benchmark::kMillisecond);
