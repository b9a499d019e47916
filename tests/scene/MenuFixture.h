#pragma once
// The whole game started headless and brought to the title screen, so the
// menu screens run with every service, the real scene list and real
// buttons. Screens that are not in the build yet are stood in for by plain
// scenes.
#include "GameFixture.h"

class MenuFixture : public GameFixture {
protected:
    void SetUp() override { start(); }

    // A fresh run on a screen of that pixel size, settled on the title.
    void start(int pixelWidth = 540, int pixelHeight = 960) {
        startToTitle({.seed = 3, .pixelWidth = pixelWidth, .pixelHeight = pixelHeight, .today = "2027-01-04"},
                  {"scene.Stats", "scene.Scoring", "scene.Select", "scene.Options"});
    }
};
