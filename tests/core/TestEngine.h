#pragma once
// A headless engine with its documents directory in a fresh temporary folder.
#include <cstdint>
#include <memory>

#include "TestFiles.h"
#include "platform/Engine.h"

// Options for a headless engine whose documents live under `files`.
inline plat::EngineOptions headlessOptions(const TestFiles& files, std::uint64_t seed) {
    plat::EngineOptions options;
    options.headless = true;
    options.seed = seed;
    options.dataDir = files.path("docs", plat::BaseDir::Documents);
    return options;
}

struct TestEngine {
    explicit TestEngine(std::uint64_t seed = 5)
        : engine(std::make_unique<plat::Engine>(headlessOptions(scratch, seed))) {}
    TestFiles scratch;  // declared first: the folder outlives the engine
    std::unique_ptr<plat::Engine> engine;
};
