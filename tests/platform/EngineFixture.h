#pragma once
// A headless engine with a private data directory, for tests that need the
// whole platform: display tree, events, transitions, timers.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Engine.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("vellora-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        plat::EngineOptions o;
        o.headless = true;
        o.dataDir = dataDir_.string();
        o.seed = 1;
        engine_ = std::make_unique<plat::Engine>(o);
    }
    void TearDown() override {
        engine_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    plat::Engine& engine() { return *engine_; }
    plat::Display& display() { return engine_->display(); }
    plat::Events& events() { return engine_->events(); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }
    // A rectangle at (x, y) of w x h, its top-left corner at x, y.
    plat::Ref<plat::Rect> rect(plat::Group& parent, double x, double y, double w, double h) {
        auto r = display().newRect(parent, x + w / 2, y + h / 2, w, h);
        return r;
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<plat::Engine> engine_;
};
