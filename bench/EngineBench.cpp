// Frame cost of the engine with a busy screen: 300 display objects (images,
// playing sprites, texts), 40 of them tweening endlessly, drawn offscreen at
// 480x853 content units. Reports heap allocations per frame, which must be 0
// once the screen is built.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "platform/Engine.h"
#include "platform/sdl/PictureSignature.h"

#include "AllocationCounter.h"

namespace {

using namespace plat;

// A headless engine with the busy screen built and warmed up.
struct BusyScreen {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "vellora-bench";
    std::unique_ptr<Engine> engine;

    BusyScreen() {
        std::filesystem::create_directories(dir);
        EngineOptions o;
        o.headless = true;
        o.dataDir = (dir / "data").string();
        o.seed = 7;
        o.pixelWidth = 480;  // one pixel per content unit: 480 x 853
        o.pixelHeight = 853;
        engine = std::make_unique<Engine>(o);
        Display& d = engine->display();
        std::string sheetFile = makeSheet(d);
        auto sheet = d.newImageSheet(sheetFile, {{0, 0, 32, 32}, {32, 0, 32, 32}, {64, 0, 32, 32}, {96, 0, 32, 32}});
        for (int i = 0; i < 300; ++i) {
            double x = 20 + (i % 15) * 30, y = 20 + (i / 15) * 40;
            Ref<DisplayObject> obj;
            if (i % 3 == 0) {
                obj = d.newImageRect(d.stage(), sheet, 1 + i % 4, 28, 28);
            } else if (i % 3 == 1) {
                auto s = d.newSprite(d.stage(), sheet, {SpriteSequence{"spin", 1, 4, {}, 400, 0}});
                if (s) s->play();
                obj = s;
            } else {
                obj = d.newText(d.stage(), {"Peg " + std::to_string(i), 0, 0, 0, "", 14, TextAlign::Center});
            }
            if (!obj) continue;
            obj->x = x;
            obj->y = y;
            if (i % 7 == 0 && i / 7 < 40) tween(obj, i);
        }
        for (int i = 0; i < 10; ++i) engine->step();  // rasters and caches settle
    }

    std::string makeSheet(Display& d) {
        auto strip = d.newGroup(d.stage());
        for (int f = 0; f < 4; ++f) {
            auto r = d.newRect(*strip, 16 + f * 32, 16, 32, 32);
            r->fill = {0.2f + 0.2f * f, 0.5f, 0.9f - 0.2f * f, 1};
        }
        std::string file = (dir / "sheet.png").string();
        d.save(*strip, file);
        strip->removeSelf();
        return file;
    }

    void tween(const Ref<DisplayObject>& obj, int i) {
        Tween t;
        t.time = 500 + 10 * i;
        t.iterations = 0;
        t.easing = i % 2 ? Easing::ContinuousLoop : Easing::Linear;
        t.rotation = 360;
        t.alpha = 0.3;
        engine->transitions().to(obj, t);
    }
};

BusyScreen& screen() {
    static BusyScreen s;
    return s;
}

void BM_Frame(benchmark::State& state) {
    Engine& e = *screen().engine;
    long long before = alloc::count();
    for (auto _ : state) e.step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(alloc::count() - before) / static_cast<double>(state.iterations()));
    state.counters["setupAllocs"] = static_cast<double>(before);  // shows the counter is live
    state.counters["tweens"] = e.transitions().liveTransitions();
    state.counters["objects"] = e.display().liveObjects();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

void BM_Draw(benchmark::State& state) {
    Display& d = screen().engine->display();
    long long before = alloc::count();
    for (auto _ : state) d.render();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(alloc::count() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Draw)->Unit(benchmark::kMicrosecond);

// Everything in a frame but the drawing: input, timers, listeners, tweens,
// sprites, completions. Drawing is switched off by hiding both layers: the
// picture stays the same, so no frame is drawn.
void BM_Update(benchmark::State& state) {
    Engine& e = *screen().engine;
    Display& d = e.display();
    d.stage().isVisible = false;
    d.systemLayer().isVisible = false;
    long long before = alloc::count();
    for (auto _ : state) e.step();
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(alloc::count() - before) / static_cast<double>(state.iterations()));
    d.stage().isVisible = true;
    d.systemLayer().isVisible = true;
}
BENCHMARK(BM_Update)->Unit(benchmark::kMicrosecond);

// What a frame pays to learn whether anything on screen changed: the
// fingerprint of the 300 objects.
void BM_PictureSignature(benchmark::State& state) {
    Display& d = screen().engine->display();
    std::uint64_t sum = 0;
    for (auto _ : state) sum += pictureSignature(d.stage());
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PictureSignature)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
