#pragma once
// The menu services in a headless engine, the real scene registry and a
// robot that opens the options screen, taps its controls where they are
// drawn, drags on the palette and reads settings.bin back. The screens the
// options screen links to stand in as empty scenes while they are absent.
#include <memory>
#include <string>

#include "app/SceneRegistry.h"
#include "core/GameUI.h"
#include "core/storyboard.h"
#include "dialog/Palette.h"
#include "scene/Options.h"
#include "scene/ServicesFixture.h"

class OptionsFixture : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        makeServices();
        registerScenes(*storyboard);
        standIn({"scene.Stats", "scene.Scoring"});
    }
    // Presses are counted, and still click through the audio manager.
    std::unique_ptr<GameUI> makeGameUI() override {
        return std::make_unique<GameUI>([this] {
            ++clicks;
            if (AUD) AUD->playSound("click");
        });
    }

    // --- hands ---
    Options* openOptions() {
        storyboard->gotoScene(Options::NAME, {.effect = "fade", .time = 200});
        EXPECT_TRUE(waitForScene(Options::NAME));
        return options();
    }
    void press(double x, double y) { touch(plat::TouchPhase::Began, x, y); }
    void moveTo(double x, double y) { touch(plat::TouchPhase::Moved, x, y); }
    void release(double x, double y) { touch(plat::TouchPhase::Ended, x, y); }
    static void centreOf(const plat::DisplayObject& o, double& x, double& y) {
        const plat::Bounds b = o.contentBounds();
        x = (b.xMin + b.xMax) / 2;
        y = (b.yMin + b.yMax) / 2;
    }
    void tap(const std::string& frame) {
        Button* b = options()->button(frame).get();
        ASSERT_NE(b, nullptr) << "no button " << frame;
        tapOn(b->object().get());
    }
    void tapSwatch(int index) {
        const TintSwatch* s = options()->swatch(index);
        ASSERT_NE(s, nullptr) << "no swatch " << index;
        tapOn(s->group.get());
    }

    // --- what is on screen ---
    Options* options() const { return dynamic_cast<Options*>(storyboard->getScene(Options::NAME)); }
    Palette* palette() const { return dynamic_cast<Palette*>(storyboard->getScene(Palette::NAME)); }
    double alphaOf(const std::string& frame) const {
        Button* b = options()->button(frame).get();
        return b && b->object() ? b->object()->alpha : -1;
    }
    double swatchAlpha(int index) const { return options()->swatch(index)->group->alpha; }

    int clicks = 0;
};
