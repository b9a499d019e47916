#pragma once
// The engine the game runs in: owns the display, events, transitions, timers,
// audio, files, native services, HTTP, device facts and the random generator,
// and runs the frame loop.
//
// Frame order (fixed; screens count frames and depend on it):
//   1. input events (window events, or the headless script's commands)
//   2. timers that are due
//   3. per-frame listeners
//   4. transitions, then sprite animation
//   5. audio and HTTP completions, late assets that have arrived, failed saves
//   6. drawing, when anything on screen changed (a frame in which nothing
//      did is neither drawn nor shown; the screen keeps the last one)
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "config.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Files.h"
#include "platform/Http.h"
#include "platform/LateAssets.h"
#include "platform/Native.h"
#include "platform/Random.h"
#include "platform/SaveWriter.h"
#include "platform/Transitions.h"

namespace plat {

struct EngineOptions {
    bool headless = true;          // offscreen software target, virtual clock, no sound device
    int pixelWidth = 540, pixelHeight = 960;
    Insets safeArea;               // emulated insets in pixels
    // The content area keeps the upright shape of the screen (a phone's page,
    // which may start sideways); false sizes it from the start shape as given.
    bool uprightContent = false;
    std::string dataDir;           // documents directory; empty: VELLORA_DATA_DIR or the user's pref path
    std::string assetDir;          // empty: VELLORA_ASSETS or the built-in asset directory
    bool simulator = false;        // the development environment
    std::optional<std::uint64_t> seed;  // empty: seeded from the clock
    std::string windowTitle = "Vellora";
    // Steps the virtual clock even with a window, so a test can drive a real
    // window frame by frame (headless runs always do).
    bool virtualClock = false;
    // Headless runs: false draws a frame only when the screen is read (a
    // pixel, a capture, a screenshot), which keeps long scripted runs cheap.
    bool drawEveryFrame = true;
    // Saves run on a writer thread; false runs each where it is asked for
    // (tests that read the files at once).
    bool saveThread = true;
    // Draws and shows every frame, even one in which nothing on screen
    // changed (which is otherwise left as it is): for comparing pictures
    // and costs with and without the skipping.
    bool redrawUnchanged = false;
    // The local date as "YYYY-MM-DD" for the whole run (tests, screenshots);
    // empty: the device clock's date.
    std::string today;
};

class Engine {
public:
    explicit Engine(const EngineOptions& options);
    // With a display made beforehand by makeDisplay (from the same options),
    // which the browser build makes in a task of its own.
    Engine(const EngineOptions& options, std::unique_ptr<Display> display);
    // The display an engine with these options shows; the browser build
    // first puts the page's size and safe area into the options.
    static std::unique_ptr<Display> makeDisplay(EngineOptions& options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const { return options_; }
    Display& display();
    Events& events();
    Transitions& transitions();
    Timers& timers();
    Audio& audio();
    Files& files();
    Native& native();
    Http& http();
    Random& random();
    const DeviceInfo& device() const;
    // The writer that saves go through (see SaveWriter).
    SaveWriter& saves();
    // Called on the frame thread, in step 5, with each save that failed.
    void setSaveFailureListener(std::function<void(const std::string&)> fn);
    // Waits for the saves still queued, at most `limitMs`, and hands the
    // failures not yet told to the listener. False when saves were left.
    bool finishSaves(int limitMs);
    // Asset files that come after start-up (the browser build's second package).
    LateAssets& lateAssets();

    // Milliseconds since start: the real clock in window runs, the virtual
    // clock (exactly 1000/30 ms per frame) in headless runs.
    double getTimer() const;
    std::uint64_t frameCount() const;
    // Today's date in the device's time zone, "YYYY-MM-DD" (the fixed date
    // of the options when one is given). The clock alone: no network time.
    std::string localDate() const;
    // Errors that escaped a handler, timer or transition callback so far.
    int unhandledErrors() const;

    // Runs one frame in the order above (headless: advances the clock first).
    void step();
    // Window runs: paces frames at 30 a second until quit is requested. In
    // a page it hands the frames to the browser and returns at once.
    void run();
    // Sends the exit event (once) and ends run() after the current frame.
    void requestQuit();
    bool quitRequested() const;
    // Called in step 1 of every frame, after the window's events: the
    // headless script feeds its commands in here.
    void setInputSource(std::function<void()> fn);
    // Draws every frame from now on (true), or only those in which
    // something on screen changed: EngineOptions::redrawUnchanged.
    void setRedrawUnchanged(bool on) { options_.redrawUnchanged = on; }

private:
    struct Impl;
    void deliverSaveFailures();
    EngineOptions options_;
    std::unique_ptr<Impl> impl_;
};

// The running engine; nullptr before one is made and after it is gone.
Engine* engine();

constexpr double kFrameMs = 1000.0 / config::kFramesPerSecond;

}  // namespace plat
