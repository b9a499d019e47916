// The board list: building the whole screen (every row with its thumbnail,
// texts and stars) as each visit does, and one frame of the list gliding
// after a flick, on the offscreen target at 480 x 853 pixels. The frame
// must allocate nothing once every row has been on screen.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/UserData.h"
#include "game/BoardLayouts.h"
#include "platform/Engine.h"
#include "scene/Select.h"

#include "AllocationCounter.h"


namespace {

struct ListRig {
    ListRig() {
        plat::EngineOptions options;
        options.headless = true;
        options.pixelWidth = 480;
        options.pixelHeight = 853;
        options.seed = 7;
        engine = std::make_unique<plat::Engine>(options);
        CSH = std::make_unique<CacheManager>();
        preloadImages();
        GUI = std::make_unique<GameUI>([] {});
        std::vector<std::string> keys;
        for (const BoardLayout& l : BoardLayouts::all()) keys.push_back(l.key);
        USR = std::make_unique<UserData>(nullptr);
        USR->createDefaults(UserData::makeDefaults(keys));
        USR->init();
    }
    ~ListRig() {
        USR.reset();
        GUI.reset();
        CSH.reset();
    }

    // A scene as the manager makes one: its view on the stage, then built.
    std::unique_ptr<Select> build() {
        auto scene = std::make_unique<Select>();
        scene->view = engine->display().newGroup(engine->display().stage());
        scene->createScene({});
        return scene;
    }
    static void destroy(Select& scene) {
        scene.destroyScene({});
        if (auto* v = scene.view.get()) v->removeSelf();
    }

    std::unique_ptr<plat::Engine> engine;
};

void BM_BuildBoardList(benchmark::State& state) {
    ListRig rig;
    for (auto _ : state) {
        auto scene = rig.build();
        state.PauseTiming();
        ListRig::destroy(*scene);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildBoardList)->Unit(benchmark::kMillisecond);

void BM_GlidingListFrame(benchmark::State& state) {
    ListRig rig;
    auto scene = rig.build();
    scene->willEnterScene({});
    scene->enterScene({});
    VerticalScrollPanel& panel = *scene->scroller();
    // Every row on screen once first: a row's texts and pictures are made
    // when it first comes into view, as on any first glide.
    for (double y = 0; y >= panel.minScrollY; y -= 100) {
        panel.scrollTo(y);
        rig.engine->step();
    }
    panel.scrollTo(0);
    for (int i = 0; i < 3; ++i) rig.engine->step();
    long long allocations = 0, frames = 0;
    for (auto _ : state) {
        if (panel.momentum.velocityY == 0) {  // a new flick, alternately up and down
            state.PauseTiming();
            panel.scrollTo(panel.panel->y < panel.minScrollY / 2 ? panel.minScrollY : 0);
            panel.momentum.velocityY = panel.panel->y < 0 ? -3 : 3;
            state.ResumeTiming();
        }
        const long long before = alloc::count();
        rig.engine->step();
        allocations += alloc::count() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / frames : 0;
    ListRig::destroy(*scene);
}
BENCHMARK(BM_GlidingListFrame)->Unit(benchmark::kMillisecond);

}  // namespace
