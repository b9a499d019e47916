#pragma once
// The whole game headless, driven to the title screen: start-up, splash,
// preload. Screens that another part of the game supplies (the play screen,
// the options) get a bare stand-in when the build has none yet, so the ways
// out of the menus can be followed.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>

#include "app/Startup.h"
#include "core/TestFiles.h"
#include "core/Scene.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

class TitleFlowFixture : public ::testing::Test {
protected:
    // A screen with nothing on it.
    class StandIn : public Scene {
    public:
        StandIn() : Scene("STUB.scene") {}
    };

    void SetUp() override {
        oldCout_ = std::cout.rdbuf(console_.rdbuf());
        plat::EngineOptions options;
        options.headless = true;
        options.seed = 11;
        options.dataDir = files_.path("docs", plat::BaseDir::Documents);
        engine_ = std::make_unique<plat::Engine>(options);
        game_ = std::make_unique<Startup>(*engine_);
        for (const char* name : {"scene.Play", "scene.Options"}) {
            if (!storyboard->hasScene(name))
                storyboard->registerScene(name, [] { return std::make_unique<StandIn>(); });
        }
        frames(40);
        ASSERT_EQ(storyboard->getCurrentSceneName(), "scene.Title");
    }
    void TearDown() override {
        game_.reset();
        engine_.reset();
        std::cout.rdbuf(oldCout_);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }
    // Frames until the scene change has finished (the blocker is off).
    void settle() {
        for (int i = 0; i < 60 && storyboard->isTouchBlocked(); ++i) frames(1);
        frames(1);
    }
    void touch(plat::TouchPhase phase, double x, double y) { engine_->events().injectTouch(phase, x, y); }
    void tap(double x, double y) {
        touch(plat::TouchPhase::Began, x, y);
        touch(plat::TouchPhase::Ended, x, y);
    }
    void drag(double x, double fromY, double toY, int steps = 6) {
        touch(plat::TouchPhase::Began, x, fromY);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touch(plat::TouchPhase::Moved, x, fromY + (toY - fromY) * i / steps);
        }
        frames(20);  // a slow drag: no glide after it
        touch(plat::TouchPhase::Ended, x, toY);
    }
    void backKey() {
        engine_->events().injectKey("back", plat::KeyPhase::Down);
        engine_->events().injectKey("back", plat::KeyPhase::Up);
    }
    std::string console() const { return console_.str(); }
    void clearConsole() { console_.str({}); }
    const std::string& current() const { return storyboard->getCurrentSceneName(); }

    std::ostringstream console_;
    std::streambuf* oldCout_ = nullptr;
    TestFiles files_;
    std::unique_ptr<plat::Engine> engine_;
    std::unique_ptr<Startup> game_;
};
