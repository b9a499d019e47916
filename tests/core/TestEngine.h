#pragma once
// A headless engine with its documents directory in a fresh temporary folder.
#include <cstdint>
#include <memory>

#include "TestFiles.h"
#include "platform/Display.h"
#include "platform/Engine.h"

// Options for a headless engine whose documents live under `files`.
// Without drawEveryFrame a frame is drawn only when a test reads the screen.
inline plat::EngineOptions headlessOptions(const TestFiles& files, std::uint64_t seed, bool drawEveryFrame = true) {
    plat::EngineOptions options;
    options.headless = true;
    options.seed = seed;
    options.drawEveryFrame = drawEveryFrame;
    options.dataDir = files.path("docs", plat::BaseDir::Documents);
    options.saveThread = false;  // the tests read what was saved at once
    return options;
}

struct TestEngine {
    explicit TestEngine(std::uint64_t seed = 5, bool drawEveryFrame = true)
        : engine(std::make_unique<plat::Engine>(headlessOptions(scratch, seed, drawEveryFrame))) {}
    TestFiles scratch;  // declared first: the folder outlives the engine
    std::unique_ptr<plat::Engine> engine;

    // The screens' background over the whole content area, in the default stain.
    plat::Ref<plat::Image> stainedBackground() {
        plat::Display& d = engine->display();
        const auto& m = d.metrics();
        auto bg = d.newImageRect(d.stage(), "images/background.jpg", m.contentWidth, m.contentHeight);
        if (!bg) return bg;
        bg->x = m.contentWidth / 2;
        bg->y = m.contentHeight / 2;
        bg->fill = {0.96f, 0.85f, 0.6f, 1};
        return bg;
    }
};
