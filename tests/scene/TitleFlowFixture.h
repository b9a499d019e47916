#pragma once
// The whole game headless, driven to the title screen: start-up, splash,
// preload. Screens that another part of the game supplies (the play screen,
// the options) get a bare stand-in when the build has none yet, so the ways
// out of the menus can be followed.
#include <string>

#include "GameFixture.h"

class TitleFlowFixture : public GameFixture {
protected:
    void SetUp() override { startToTitle({.seed = 11}, {"scene.Play", "scene.Options"}); }

    // A slow drag over several frames: no glide after it.
    void drag(double x, double fromY, double toY, int steps = 6) {
        touch(plat::TouchPhase::Began, x, fromY);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            touch(plat::TouchPhase::Moved, x, fromY + (toY - fromY) * i / steps);
        }
        frames(20);
        touch(plat::TouchPhase::Ended, x, toY);
    }
    const std::string& current() const { return storyboard->getCurrentSceneName(); }
};
