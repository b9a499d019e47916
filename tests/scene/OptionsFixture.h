#pragma once
// The menu services in a headless engine, the real scene registry and a
// robot that opens the options screen, taps its controls where they are
// drawn, drags on the palette and reads settings.bin back. The screens the
// options screen links to stand in as empty scenes while they are absent.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "app/SceneRegistry.h"
#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/PauseManager.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "dialog/Palette.h"
#include "game/BoardLayouts.h"
#include "scene/Options.h"

class OptionsFixture : public GameFixture {
protected:
    void SetUp() override {
        startEngine({.seed = 5});
        touchesTakeFrames = true;
        plat::Engine* e = engine.get();
        storyboard = std::make_unique<Storyboard>();
        AUD = AudioManager::createForEngine();
        CSH = std::make_unique<CacheManager>();
        // Presses are counted, and still click through the audio manager.
        GUI = std::make_unique<GameUI>([this] {
            ++clicks;
            if (AUD) AUD->playSound("click");
        });
        PAU = std::make_unique<PauseManager>();
        SCR = std::make_unique<ScreenMetrics>([e] { return e->display().metrics(); }, scrLog);
        screen = std::make_unique<Screen>();
        USR = std::make_unique<UserData>();
        UTL = std::make_unique<Utility>(log, [e] { return e->getTimer(); }, e->random());

        std::vector<std::string> keys;
        for (const BoardLayout& l : BoardLayouts::all()) keys.push_back(l.key);
        USR->createDefaults(UserData::makeDefaults(keys));
        USR->init();
        PAU->init();
        SCR->init();
        CSH->loadImages();
        if (withAudio()) AUD->startUp();
        registerScenes(*storyboard);
        standIn({"scene.Stats", "scene.Scoring"});
    }

    void TearDown() override {
        storyboard.reset();
        UTL.reset();
        USR.reset();
        screen.reset();
        SCR.reset();
        PAU.reset();
        GUI.reset();
        CSH.reset();
        if (AUD) AUD->kill();
        AUD.reset();
        GameFixture::TearDown();
    }

    // Songs and sounds cost a little to load; the tests that listen say so.
    virtual bool withAudio() const { return false; }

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
    const UserRecord& data() const { return *USR->data; }

    std::ostringstream scrLog;
    int clicks = 0;
};
