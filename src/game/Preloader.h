#pragma once
// The one-time loader the splash screen runs: pause manager, user data,
// audio, images, then ads, debug overlay, screen metrics and sharing texts.
// Each step writes a "PRE" trace line after it; a step whose service is not
// there is skipped. A second call does nothing.
#include <memory>
#include <string>
#include <vector>

class Preloader {
public:
    void preload();
    // The same preload in parts, one per call, for a splash that spreads it
    // over its frames (the browser build, so no frame holds the page for
    // long): the first steps, then one cached image a call, then the rest.
    // True once everything is loaded.
    bool preloadStep();
    bool isPreloaded() const { return preloaded_; }
    // The splash calls preloadStep() on each frame instead of preload() once.
    bool spreadOverFrames = false;

    // A board to play at once (--board): it is the chosen board in the
    // start-up save, so start-up writes settings.bin once.
    std::string startBoard;

    // Board keys for the default statistics, in catalogue order.
    static std::vector<std::string> catalogueKeys();

private:
    static void coreFirstHalf();
    void userData() const;
    static void countFinishedGame();
    static void audio();
    static void coreSecondHalf();
    static void trace(const char* text);

    bool preloaded_ = false;
    int step_ = 0;  // the next part for preloadStep()
};

// The published module shares the class's name; `class Preloader` names the type.
extern std::unique_ptr<class Preloader> Preloader;
