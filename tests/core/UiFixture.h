#pragma once
// A headless engine with the image cache loaded from the real assets and a
// UI kit whose clicks are counted.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CSH = std::make_unique<CacheManager>();
        preloadImages();
        GUI = std::make_unique<GameUI>([this] { ++clicks; });
        layer = display().newGroup(display().stage());
    }
    void TearDown() override {
        if (auto* l = layer.get()) l->removeSelf();
        GUI.reset();
        CSH.reset();
    }

    plat::Display& display() { return te.engine->display(); }
    plat::Events& events() { return te.engine->events(); }
    void touch(plat::TouchPhase phase, double x, double y) { events().injectTouch(phase, x, y); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) te.engine->step();
    }

    TestEngine te;
    plat::Ref<plat::Group> layer;
    int clicks = 0;
};
