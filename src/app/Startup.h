#pragma once
// The game inside a running engine: publishes the services in their fixed
// order, registers the resize, lifecycle and key handlers and goes to the
// splash. Destroying it takes everything down again, scenes first, while the
// engine is still there.
#include <string>

#include "platform/Engine.h"
#include "platform/StartSteps.h"

class Startup {
public:
    // firstBoard: a board key to play at once after the splash, instead of
    // showing the title; it becomes the chosen board. With firstStart it is a
    // link instead: that board and hole are played, and nothing stored
    // changes. In a browser the page's own address may carry such a link.
    // Without errorReports no error report leaves the machine.
    explicit Startup(plat::Engine& engine, const std::string& firstBoard = {}, const std::string& firstStart = {},
                     bool errorReports = true);
    // The same start queued on `steps` in parts (the browser build runs each
    // in a task of its own): the asset checks, the services, the splash.
    Startup(plat::Engine& engine, const std::string& firstBoard, const std::string& firstStart, bool errorReports,
            plat::StartSteps& steps);
    ~Startup();
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The handlers as the platform calls them (public for tests).
    void onResize();
    void onSystemEvent(plat::SystemEvent event);
    // True when the key was consumed.
    bool onKeyEvent(const plat::KeyEvent& event);

private:
    static constexpr int kStartParts = 8;  // the asset checks' 4 parts and 4 more
    static bool steppedOnly(int part);
    void startPart(int part);
    void start();
    void showSplash();
    void prepareDisplay();
    void registerHandlers();
    void unregisterHandlers();
    bool routeBackKey();

    plat::Engine& engine_;
    // What the stepped start needs at its later parts.
    std::string firstBoard_, firstStart_;
    bool errorReports_ = true;
    bool stepped_ = false;
    plat::ListenerId resizeListener_ = 0;
    plat::ListenerId systemListener_ = 0;
    plat::ListenerId keyListener_ = 0;
};

// The frame rate, published for completeness; 0 until start-up.
extern int FPS;
