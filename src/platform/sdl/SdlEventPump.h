#pragma once
// Turns the window's SDL events into the engine's input: the mouse as the
// one touch, keys by name, window state as lifecycle events, resizes.
#include <functional>

#include "platform/Display.h"
#include "platform/events/EventHub.h"

namespace plat {

class SdlEventPump {
public:
    SdlEventPump(Display& display, EventHub& events, std::function<void()> onQuit)
        : display_(display), events_(events), onQuit_(std::move(onQuit)) {}

    // Handles every pending window event (frame step 1).
    void pump();

private:
    void handleWindow(int event, int data1, int data2);
    void touch(TouchPhase phase, int px, int py);
    void setSuspended(bool suspended);

    Display& display_;
    EventHub& events_;
    std::function<void()> onQuit_;
    bool buttonDown_ = false;
    bool suspended_ = false;
    double lastX_ = 0, lastY_ = 0;  // content position of the last touch
};

}  // namespace plat
