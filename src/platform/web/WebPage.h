#pragma once
// The page the game runs in: its size and safe area at start, and the
// browser events that become the game's own (resize, the page hidden or
// shown, the browser's back gesture or button). Internal to the platform.
#include <functional>

#include "platform/Engine.h"
#include "platform/events/EventHub.h"

namespace plat {

class SdlDisplay;

// The canvas's size in device pixels and the safe-area insets, read from the
// page before the display is made.
void readPageMetrics(EngineOptions& options);

class WebPage {
public:
    WebPage(SdlDisplay& display, EventHub& events);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // Browser events, called by the page's listeners.
    void onVisibility(bool hidden);
    void onBack();
    void onResize();
    bool hidden() const { return suspended_; }

private:
    SdlDisplay& display_;
    EventHub& events_;
    bool suspended_ = false;
};

// Runs the engine's frames from the browser's animation frames, at 30 a
// second, and returns at once: the frames come after main() returns.
void runInBrowser(Engine& engine);

// How many of the 32 channels are playing now (the page reports it to tests).
int playingChannels(Audio& audio);

}  // namespace plat
