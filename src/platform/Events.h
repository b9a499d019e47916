#pragma once
// Event dispatch: per-frame listeners, touches and taps, keys, lifecycle,
// resize, and the handler for errors that escape any callback.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Ref.h"
#include "platform/Types.h"

namespace plat {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;            // content units
    double xStart = 0, yStart = 0;  // where the touch began
    DisplayObject* target = nullptr;  // the object being asked
};

struct TapEvent {
    double x = 0, y = 0;
    int numTaps = 1;
    DisplayObject* target = nullptr;
};

enum class KeyPhase { Down, Up };

// Key names as the game uses them: "back" (Escape, Backspace on desktop is
// "deleteBack"), "insert", "deleteForward", "printScreen", letters, digits...
struct KeyEvent {
    std::string keyName;
    KeyPhase phase = KeyPhase::Down;
};

enum class SystemEvent { ApplicationStart, ApplicationSuspend, ApplicationResume, ApplicationExit, ApplicationOpen };
// "applicationStart", "applicationSuspend", ...
const char* systemEventName(SystemEvent e);

struct FrameEvent {
    std::uint64_t frame = 0;  // frames since start, 1 for the first
    double time = 0;          // ms since start
};

struct ErrorEvent {
    std::string message;
    std::string stackTrace;
};

class Events {
public:
    virtual ~Events() = default;

    // Per-frame listeners run in the order added. Adding or removing one
    // during dispatch is safe: an added one runs from the next frame, a
    // removed one does not run again. Removing an unknown id does nothing.
    virtual ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn) = 0;
    virtual void removeFrameListener(ListenerId id) = 0;

    // Key listeners: the last added is asked first; true means consumed.
    virtual ListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn) = 0;
    virtual void removeKeyListener(ListenerId id) = 0;

    virtual ListenerId addSystemListener(std::function<void(SystemEvent)> fn) = 0;
    virtual void removeSystemListener(ListenerId id) = 0;

    virtual ListenerId addResizeListener(std::function<void()> fn) = 0;
    virtual void removeResizeListener(ListenerId id) = 0;

    // Errors that escape any handler, timer or transition callback come here
    // with their message and a stack trace; the frame loop goes on. Without
    // a handler they are written to stderr.
    virtual void setErrorHandler(std::function<void(const ErrorEvent&)> fn) = 0;
    // Runs fn, catching anything it throws and reporting it as above.
    virtual void guarded(const char* where, const std::function<void()>& fn) = 0;

    // Touch focus: while set, every touch goes to that object alone, even
    // when the finger leaves it. Pass an empty Ref to clear.
    virtual void setFocus(const Ref<DisplayObject>& obj) = 0;
    virtual DisplayObject* focus() const = 0;

    // Input injection, used by the window's event pump, the headless script
    // and tests. Coordinates are content units. One touch at a time.
    virtual void injectTouch(TouchPhase phase, double x, double y) = 0;
    virtual void injectKey(const std::string& keyName, KeyPhase phase) = 0;
    virtual void injectSystem(SystemEvent e) = 0;
    virtual void injectResize() = 0;

    // Counts for leak checks.
    virtual int liveFrameListeners() const = 0;
};

}  // namespace plat
