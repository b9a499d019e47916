#pragma once
// The menu services in a headless engine, the real scene registry and a
// robot that opens the options screen, taps its controls where they are
// drawn, drags on the palette and reads settings.bin back. The screens the
// options screen links to stand in as empty scenes while they are absent.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/SceneRegistry.h"
#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/PauseManager.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/TestEngine.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "dialog/Palette.h"
#include "game/BoardLayouts.h"
#include "scene/Options.h"

class OptionsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Engine* e = te.engine.get();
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
        for (const char* name : {"scene.Stats", "scene.Scoring"})
            if (!storyboard->hasScene(name))
                storyboard->registerScene(name, [] { return std::make_unique<Scene>("stand-in"); });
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
    }

    // Songs and sounds cost a little to load; the tests that listen say so.
    virtual bool withAudio() const { return false; }

    // --- time ---
    void frames(int n) {
        for (int i = 0; i < n; ++i) te.engine->step();
    }
    template <class Pred>
    bool waitFor(Pred pred, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }
    bool waitForScene(const std::string& name) {
        return waitFor([&] { return storyboard->getCurrentSceneName() == name && !storyboard->isTouchBlocked(); });
    }
    bool waitForOverlay(const std::string& name) {
        return waitFor(
            [&] { return storyboard->getTopmostOverlayName() == name && !storyboard->isTouchBlocked(); });
    }
    bool waitForNoOverlay() {
        return waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); });
    }

    // --- hands ---
    Options* openOptions() {
        storyboard->gotoScene(Options::NAME, {.effect = "fade", .time = 200});
        EXPECT_TRUE(waitForScene(Options::NAME));
        return options();
    }
    void press(double x, double y) { te.engine->events().injectTouch(plat::TouchPhase::Began, x, y); }
    void moveTo(double x, double y) { te.engine->events().injectTouch(plat::TouchPhase::Moved, x, y); }
    void release(double x, double y) { te.engine->events().injectTouch(plat::TouchPhase::Ended, x, y); }
    void tapAt(double x, double y) {
        press(x, y);
        frames(1);
        release(x, y);
        frames(1);
    }
    static void centreOf(const plat::DisplayObject& o, double& x, double& y) {
        const plat::Bounds b = o.contentBounds();
        x = (b.xMin + b.xMax) / 2;
        y = (b.yMin + b.yMax) / 2;
    }
    void tapObject(const plat::DisplayObject* object) {
        ASSERT_NE(object, nullptr) << "nothing to tap";
        double x = 0, y = 0;
        centreOf(*object, x, y);
        tapAt(x, y);
    }
    void tap(const std::string& frame) {
        Button* b = options()->button(frame).get();
        ASSERT_NE(b, nullptr) << "no button " << frame;
        tapObject(b->object().get());
    }
    void tapSwatch(int index) {
        const TintSwatch* s = options()->swatch(index);
        ASSERT_NE(s, nullptr) << "no swatch " << index;
        tapObject(s->group.get());
    }
    // The back key, as start-up routes it: to the topmost scene.
    bool pressBack() {
        Scene* top = storyboard->getTopmostScene();
        const bool handled = top && top->onBackKeyPress();
        frames(1);
        return handled;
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

    // Trace lines of one tag, each as its message alone.
    std::vector<std::string> traced(const std::string& tag) const {
        std::vector<std::string> out;
        std::istringstream in(log.str());
        const std::string prefix = "#KWBN# " + tag + " ";
        for (std::string line; std::getline(in, line);) {
            if (line.rfind(prefix, 0) != 0) continue;
            std::string message = line.substr(prefix.size());
            out.push_back(message.substr(0, message.rfind(" (@ ")));
        }
        return out;
    }

    // settings.bin as written; null when there is none.
    nlohmann::json savedSettings() const {
        std::ifstream in(USR->filePath());
        if (!in) return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }

    // Saves the screen as drawn into VELLORA_SHOTS (or the test's temporary
    // folder) and reports whether it was written.
    bool screenshot(const std::string& name) {
        frames(1);
        const char* dir = std::getenv("VELLORA_SHOTS");
        const std::string path =
            (dir && *dir ? std::string(dir) : te.scratch.path("", plat::BaseDir::Documents)) + "/" + name;
        return te.engine->display().saveScreen(path, 90);
    }

    TestEngine te;
    std::ostringstream log, scrLog;
    int clicks = 0;
};
