#pragma once
// A headless engine with a private data directory, for tests that need the
// whole platform: display tree, events, transitions, timers.
#include "GameFixture.h"

class EngineFixture : public GameFixture {
protected:
    void SetUp() override { startEngine({.seed = 1}); }

    // A rectangle at (x, y) of w x h, its top-left corner at x, y.
    plat::Ref<plat::Rect> rect(plat::Group& parent, double x, double y, double w, double h) {
        return display().newRect(parent, x + w / 2, y + h / 2, w, h);
    }
};
