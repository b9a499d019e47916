// The debug overlay's per-frame handler while shown: counting frames, and
// once every 30 the new memory and frame-rate texts. Reports its heap
// allocations per frame, which must be zero once the texts have been set the
// first time, even when the figures change at every update.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/DebugInfo.h"
#include "platform/Engine.h"

#include "AllocationCounter.h"

namespace {

void BM_OverlayFrame(benchmark::State& state) {
    plat::EngineOptions options;
    options.headless = true;
    options.seed = 1;
    plat::Engine engine(options);
    double clock = 0, memory = 40000;
    DebugInfo overlay(DebugInfo::Sources{
        [&] { return memory; },
        [] { return 8.0 * 1024 * 1024; },
        [&] { return clock; },
    });
    overlay.init();
    overlay.show();
    // First texts set, so their buffers have their size.
    for (int i = 0; i < 300; ++i) {
        clock += plat::kFrameMs;
        memory += 1;
        overlay.onEnterFrame();
    }
    long long before = alloc::count();
    for (auto _ : state) {
        clock += plat::kFrameMs;
        memory += 0.1;  // the memory figure changes at most updates
        overlay.onEnterFrame();
    }
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(alloc::count() - before) / static_cast<double>(state.iterations()));
    state.counters["text changes"] = overlay.textChanges();
}
BENCHMARK(BM_OverlayFrame);

}  // namespace

BENCHMARK_MAIN();
