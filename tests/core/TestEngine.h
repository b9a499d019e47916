#pragma once
// A headless engine with its documents directory in a fresh temporary folder.
#include <memory>

#include "TestFiles.h"
#include "platform/Engine.h"

struct TestEngine {
    explicit TestEngine(std::uint64_t seed = 5) {
        plat::EngineOptions options;
        options.headless = true;
        options.seed = seed;
        options.dataDir = scratch.path("docs", plat::BaseDir::Documents);
        engine = std::make_unique<plat::Engine>(options);
    }
    TestFiles scratch;  // declared first: the folder outlives the engine
    std::unique_ptr<plat::Engine> engine;
};
