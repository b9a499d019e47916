#pragma once
// The whole game started headless and settled on the title, for the two
// scrolling menu pages. Screens they lead to that are not in the build yet
// are stood in for by plain scenes.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "core/TestFiles.h"
#include "core/UserData.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

class ScrollScreenFixture : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override {
        game.reset();
        engine.reset();
        std::cout.rdbuf(oldCout_);
    }

    // A fresh run on a screen of that pixel size.
    void start(int pixelWidth = 540, int pixelHeight = 960) {
        game.reset();
        engine.reset();
        plat::EngineOptions options;
        options.headless = true;
        options.seed = 3;
        options.pixelWidth = pixelWidth;
        options.pixelHeight = pixelHeight;
        options.dataDir = files.path("docs", plat::BaseDir::Documents);
        engine = std::make_unique<plat::Engine>(options);
        game = std::make_unique<Startup>(*engine);
        for (const char* name : {"scene.Options", "scene.Info"})
            if (!storyboard->hasScene(name))
                storyboard->registerScene(name, [] { return std::make_unique<Scene>("TST.scene"); });
        frames(40);
        ASSERT_EQ(storyboard->getCurrentSceneName(), "scene.Title");
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    // Goes to a scene and lets the change finish.
    void go(const std::string& scene) {
        storyboard->gotoScene(scene, {.effect = "crossFade", .time = 10});
        frames(5);
        ASSERT_EQ(storyboard->getCurrentSceneName(), scene);
    }
    template <class T>
    T* current() const {
        return dynamic_cast<T*>(storyboard->getCurrentScene());
    }

    void tapAt(double x, double y) {
        engine->events().injectTouch(plat::TouchPhase::Began, x, y);
        engine->events().injectTouch(plat::TouchPhase::Ended, x, y);
    }
    void tapOn(const plat::DisplayObject* object) {
        ASSERT_NE(object, nullptr);
        const plat::Bounds b = object->contentBounds();
        tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    void drag(double x, double fromY, double toY) {
        engine->events().injectTouch(plat::TouchPhase::Began, x, fromY);
        engine->events().injectTouch(plat::TouchPhase::Moved, x, (fromY + toY) / 2);
        engine->events().injectTouch(plat::TouchPhase::Moved, x, toY);
        engine->events().injectTouch(plat::TouchPhase::Ended, x, toY);
    }
    void key(const char* name) {
        engine->events().injectKey(name, plat::KeyPhase::Down);
        engine->events().injectKey(name, plat::KeyPhase::Up);
    }

    // Every text under a group, in drawing order.
    static void collectTexts(const plat::DisplayObject& object, std::vector<const plat::Text*>& out) {
        if (object.kind() == plat::Kind::Text) out.push_back(static_cast<const plat::Text*>(&object));
        if (const auto* g = dynamic_cast<const plat::Group*>(&object))
            for (const auto& child : g->children()) collectTexts(*child, out);
    }
    std::vector<const plat::Text*> alertTexts() {
        std::vector<const plat::Text*> out;
        collectTexts(engine->display().systemLayer(), out);
        return out;
    }
    const plat::Text* alertText(const std::string& s) {
        for (const plat::Text* t : alertTexts())
            if (t->text() == s) return t;
        return nullptr;
    }

    std::string settingsFile() const { return engine->files().read(USR->filePath()).value_or(""); }
    std::string console() {
        std::string s = console_.str();
        console_.str({});
        return s;
    }

    TestFiles files;
    std::unique_ptr<plat::Engine> engine;
    std::unique_ptr<Startup> game;

private:
    std::ostringstream console_;
    std::streambuf* oldCout_ = std::cout.rdbuf(console_.rdbuf());
};
