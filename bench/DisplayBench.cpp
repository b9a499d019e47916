// Draw time and heap allocations per frame for a 300-object scene on the
// offscreen target at 480 x 853 pixels, on the renderer the headless display
// takes: all allocations (SDL's and the GL driver's included) and the
// game's own, which must be none.
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/sdl/SdlDisplay.h"

#include "AllocationCounter.h"

namespace {

using namespace plat;

// Paints a 256 x 64 picture, saves it as a PNG in the temp directory over any earlier one, and
// returns its path. The benchmark gives the display that file's directory and cuts the picture
// into four 64-pixel cells.
std::string writeFixtureSheet() {
    auto dir = std::filesystem::temp_directory_path() / "vellora-bench";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "sheet.png").string();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 64, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            // Rows are stepped by pitch, in bytes, since SDL may pad them beyond 4 * 256. RGBA32
            // puts the bytes in memory as R, G, B, A on either byte order.
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
            p[0] = static_cast<Uint8>(x);
            p[1] = static_cast<Uint8>(y * 4);
            p[2] = static_cast<Uint8>(255 - x);
            // Diagonal bands, the same in each cell, so every cell has opaque and blended pixels:
            // in row 0 columns 0 to 47 are opaque and 48 to 63 get alpha 96; in row 16 the faint
            // band has moved to columns 32 to 47.
            p[3] = static_cast<Uint8>((x % 64 + y) % 64 < 48 ? 255 : 96);
        }
    }
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

void BM_Draw300Objects(benchmark::State& state) {
    EngineOptions options;
    options.headless = true;
    options.pixelWidth = 480;
    options.pixelHeight = 853;
    std::string sheetFile = writeFixtureSheet();
    SdlDisplay display(options, std::filesystem::path(sheetFile).parent_path().string());

    auto sheet = display.newImageSheet(sheetFile, {{0, 0, 64, 64}, {64, 0, 64, 64}, {128, 0, 64, 64}, {192, 0, 64, 64}});
    Group& stage = display.stage();
    auto layer = display.newGroup(stage);
    std::vector<Ref<DisplayObject>> movers;
    std::vector<Ref<Sprite>> sprites;
    // Each pass adds an image, a sprite and a text, so 100 passes make the 300 objects. Positions
    // come from fixed strides wrapped at the screen size (i = 13 gives x = 481 % 480 = 1), which
    // scatters them identically in every run.
    for (int i = 0; i < 100; ++i) {
        auto img = display.newImage(*layer, sheet, 1 + i % 4);
        img->x = (i * 37) % 480;
        img->y = (i * 61) % 853;
        img->alpha = 0.8;
        // Every fifth image, 20 in all, so that both blend modes occur in a frame.
        img->additive = i % 5 == 0;
        movers.push_back(img);

        auto sprite = display.newSprite(*layer, sheet, {{"spin", 1, 4, {}, 0, 0}});
        sprite->x = (i * 53) % 480;
        sprite->y = (i * 29) % 853;
        sprite->xScale = sprite->yScale = 0.5;
        sprite->play();
        sprites.push_back(sprite);

        TextOptions t;
        t.text = "Board " + std::to_string(i + 1);
        t.x = (i * 71) % 480;
        t.y = (i * 17) % 853;
        t.fontSize = 20;
        auto text = display.newText(*layer, t);
        text->fill = {1, 1, 0.5f, 1};
        movers.push_back(text);
    }

    // Draws frame n after turning the images and texts and advancing the sprites by a thirtieth of
    // a second. Mover 5 in frame 10 stands at 35 degrees.
    auto frame = [&](int n) {
        for (size_t i = 0; i < movers.size(); ++i) movers[i]->rotation = std::fmod(n * 3.0 + i, 360.0);
        for (auto& s : sprites) s->advance(1000.0 / 30.0);
        display.render();
    };
    for (int n = 0; n < 10; ++n) frame(n);  // warm up: rasters made, buffers grown

    long long before = alloc::count(), ownBefore = alloc::ours();
    // Carries on from warm-up frames 0 to 9, so the rotation does not jump.
    int n = 10;
    alloc::classify(true);
    if (std::getenv("VELLORA_TRACE_ALLOCS")) alloc::traceNext(std::atoi(std::getenv("VELLORA_TRACE_ALLOCS")));
    for (auto _ : state) frame(n++);
    alloc::traceNext(0);
    alloc::classify(false);
    // Read before any counter is set, because filling state.counters allocates too.
    const long long allocations = alloc::count() - before, own = alloc::ours() - ownBefore;
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["own_allocs_per_frame"] = static_cast<double>(own) / frames;
    state.SetLabel(display.rendererName());
    state.counters["objects"] = static_cast<double>(display.liveObjects());
    state.counters["draw_calls"] = display.lastDrawCalls();
    // Tests the total, not the average: a single own allocation in the whole run fails it.
    if (own != 0) state.SkipWithError("steady-state frames made allocations of the game's own");
}
BENCHMARK(BM_Draw300Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
