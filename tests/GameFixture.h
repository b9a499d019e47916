#pragma once
// The shared test rig: a headless engine whose documents folder is private
// to this process and this test, optionally the whole game started on it
// and settled on the title, and the hands and clocks that drive it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Startup.h"
#include "core/Scene.h"
#include "core/TestEngine.h"
#include "core/TestFiles.h"
#include "core/UserData.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

class GameFixture : public ::testing::Test {
protected:
    // How a run begins: the random seed and the screen in pixels; with
    // window, a real window (SDL's dummy video driver), still stepped on the
    // virtual clock.
    struct Run {
        std::uint64_t seed = 3;
        int pixelWidth = 540;
        int pixelHeight = 960;
        plat::Insets safeArea = {};  // emulated insets in pixels (a notch)
        bool uprightContent = false;  // a phone page's rule: the content keeps the upright shape
        bool window = false;
        // Headless runs draw a frame only when the test reads the screen,
        // unless this asks for every frame (what the frames cost is tested).
        bool drawEveryFrame = false;
        // Every frame drawn and shown, even one in which nothing changed.
        bool redrawUnchanged = false;
        std::string today = {};  // "YYYY-MM-DD"; empty: the clock's date
    };

    void TearDown() override { stop(); }

    // --- start and stop ---
    // A fresh headless engine and nothing else.
    void startEngine(const Run& run) {
        stop();
        plat::EngineOptions options = headlessOptions(files, run.seed, run.drawEveryFrame);
        options.pixelWidth = run.pixelWidth;
        options.pixelHeight = run.pixelHeight;
        options.safeArea = run.safeArea;
        options.uprightContent = run.uprightContent;
        options.redrawUnchanged = run.redrawUnchanged;
        options.today = run.today;
        if (run.window) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // never a real window in tests
            options.headless = false;
            options.virtualClock = true;
        }
        engine = std::make_unique<plat::Engine>(options);
    }
    // The whole game on a fresh engine, its console output captured, settled
    // on the title. Plain scenes stand in for the named screens the build
    // does not have.
    void startToTitle(const Run& run, std::initializer_list<const char*> standIns = {}) {
        startEngine(run);
        captureConsole();
        if (beforeStartup) beforeStartup();
        game = std::make_unique<Startup>(*engine);
        if (onStarted) onStarted();
        standIn(standIns);
        frames(40);
        ASSERT_EQ(storyboard->getCurrentSceneName(), "scene.Title");
    }
    // The game, then the engine, closed; the console given back.
    void stop() {
        game.reset();
        engine.reset();
        if (oldCout_) std::cout.rdbuf(oldCout_);
        oldCout_ = nullptr;
    }
    // An empty scene under each name the scene manager does not know.
    static void standIn(std::initializer_list<const char*> names) {
        for (const char* name : names)
            if (!storyboard->hasScene(name))
                storyboard->registerScene(name, [] { return std::make_unique<Scene>("TST.scene"); });
    }

    // --- time ---
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    // Frames until the scene change has finished (the blocker is off).
    void settle() {
        for (int i = 0; i < 60 && storyboard->isTouchBlocked(); ++i) frames(1);
        frames(1);
    }
    // Runs frames until the condition holds; false after `limit` frames.
    template <class Pred>
    bool waitFor(Pred pred, int limit = 120) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }
    bool waitForScene(const std::string& name, int limit = 120) {
        return waitFor([&] { return storyboard->getCurrentSceneName() == name && !storyboard->isTouchBlocked(); },
                       limit);
    }
    bool waitForOverlay(const std::string& name, int limit = 120) {
        return waitFor([&] { return storyboard->getTopmostOverlayName() == name && !storyboard->isTouchBlocked(); },
                       limit);
    }
    bool waitForNoOverlay() {
        return waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); });
    }
    // Goes to a scene and lets the change finish.
    void go(const std::string& scene, const nlohmann::json& params = nullptr) {
        storyboard->gotoScene(scene, {.effect = "crossFade", .time = 10, .params = params});
        frames(5);
        ASSERT_EQ(storyboard->getCurrentSceneName(), scene);
    }
    template <class T>
    T* current() const {
        return dynamic_cast<T*>(storyboard->getCurrentScene());
    }

    // --- hands ---
    void touch(plat::TouchPhase phase, double x, double y) { engine->events().injectTouch(phase, x, y); }
    // Touch down and up at one point: a button press and a tap. With
    // touchesTakeFrames, a frame runs after each, as under a real finger.
    void tapAt(double x, double y) {
        touch(plat::TouchPhase::Began, x, y);
        if (touchesTakeFrames) frames(1);
        touch(plat::TouchPhase::Ended, x, y);
        if (touchesTakeFrames) frames(1);
    }
    void tapOn(const plat::DisplayObject& object) {
        const plat::Bounds b = object.contentBounds();
        tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    void tapOn(const plat::DisplayObject* object) {
        ASSERT_NE(object, nullptr) << "nothing to tap";
        tapOn(*object);
    }
    // A quick vertical drag, all within one frame.
    void drag(double x, double fromY, double toY) {
        touch(plat::TouchPhase::Began, x, fromY);
        touch(plat::TouchPhase::Moved, x, (fromY + toY) / 2);
        touch(plat::TouchPhase::Moved, x, toY);
        touch(plat::TouchPhase::Ended, x, toY);
    }
    void key(const char* name) {
        engine->events().injectKey(name, plat::KeyPhase::Down);
        engine->events().injectKey(name, plat::KeyPhase::Up);
    }
    void backKey() { key("back"); }
    // The back key, as start-up routes it: to the topmost scene.
    bool pressBack() {
        Scene* top = storyboard->getTopmostScene();
        const bool handled = top && top->onBackKeyPress();
        frames(1);
        return handled;
    }

    // --- what came out ---
    plat::Display& display() { return engine->display(); }
    plat::Events& events() { return engine->events(); }
    std::filesystem::path dataDir() const { return files.path("docs", plat::BaseDir::Documents); }

    // The console output since the last call.
    std::string console() {
        std::string s = console_.str();
        console_.str({});
        return s;
    }
    // What the native services logged while fn ran (headless runs log links).
    template <class Fn>
    static std::string nativeLog(Fn fn) {
        testing::internal::CaptureStderr();
        fn();
        return testing::internal::GetCapturedStderr();
    }
    // Trace lines of one tag in `log`, each as its message alone.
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
    void clearLog() { log.str(""); }

    // settings.bin as written: its text, or parsed (null when there is none).
    std::string settingsFile() const { return engine->files().read(USR->filePath()).value_or(""); }
    nlohmann::json savedSettings() const {
        const std::optional<std::string> text = engine->files().read(USR->filePath());
        if (!text) return nullptr;
        return nlohmann::json::parse(*text, nullptr, false);
    }

    // Saves the screen as drawn into VELLORA_SHOTS (or the test's temporary
    // folder) as PNG, then reads the file back: it must hold the frame as
    // drawn, pixel for pixel at a grid of points, and more than one colour.
    testing::AssertionResult screenshot(const std::string& name) {
        frames(1);
        const char* dir = std::getenv("VELLORA_SHOTS");
        const std::string path =
            (dir && *dir ? std::string(dir) : files.path("", plat::BaseDir::Documents)) + "/" + name;
        if (!engine->display().saveScreen(path, 90)) return testing::AssertionFailure() << "not written: " << path;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return testing::AssertionFailure() << "cannot read back " << path;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return testing::AssertionFailure() << "cannot convert " << path;
        testing::AssertionResult result = testing::AssertionSuccess();
        std::set<std::uint32_t> colours;
        for (int gy = 1; gy < 10 && result; ++gy) {
            for (int gx = 1; gx < 10 && result; ++gx) {
                const int px = rgba->w * gx / 10, py = rgba->h * gy / 10;
                const auto* p = static_cast<const std::uint8_t*>(rgba->pixels) + py * rgba->pitch + 4 * px;
                const plat::Color c = engine->display().readPixel(px, py);
                const int want[3] = {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                                     static_cast<int>(std::lround(c.b * 255))};
                for (int k = 0; k < 3; ++k)
                    if (std::abs(p[k] - want[k]) > 2)
                        result = testing::AssertionFailure()
                                 << name << " differs from the screen at (" << px << ", " << py << ")";
                colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            }
        }
        SDL_FreeSurface(rgba);
        if (result && colours.size() < 2) return testing::AssertionFailure() << name << " is one flat colour";
        return result;
    }

    bool touchesTakeFrames = false;
    // Runs on the fresh engine before the game starts on it.
    std::function<void()> beforeStartup;
    std::function<void()> onStarted;  // runs as soon as start-up has made the services
    TestFiles files;  // declared first: the folder outlives the engine
    std::unique_ptr<plat::Engine> engine;
    std::unique_ptr<Startup> game;
    std::ostringstream log;  // the trace log of services a test builds itself

private:
    void captureConsole() {
        if (!oldCout_) oldCout_ = std::cout.rdbuf(console_.rdbuf());
    }
    std::ostringstream console_;
    std::streambuf* oldCout_ = nullptr;
};
