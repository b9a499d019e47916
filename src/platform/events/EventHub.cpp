/*
 * Passes engine events to the registered listeners, running each listener inside the error guard
 * so that one that throws does not stop those after it. Frame, system and resize events visit
 * listeners in the order they were added; a key goes to the newest first and stops at the first
 * that returns true. Touch and focus calls are forwarded to the touch router, which reports to the
 * same guard.
 */
#include "platform/events/EventHub.h"

namespace plat {

const char* systemEventName(SystemEvent e) {
    switch (e) {
        case SystemEvent::ApplicationStart: return "applicationStart";
        case SystemEvent::ApplicationSuspend: return "applicationSuspend";
        case SystemEvent::ApplicationResume: return "applicationResume";
        case SystemEvent::ApplicationExit: return "applicationExit";
        case SystemEvent::ApplicationOpen: return "applicationOpen";
    }
    return "unknown";
}

EventHub::EventHub(Display& display, const FrameClock& clock) : touches_(display, clock, guard_) {}

ListenerId EventHub::addFrameListener(std::function<void(const FrameEvent&)> fn) {
    // An empty function is not stored and yields 0. The list's ids start at 1, so 0 can stand for
    // no listener.
    return fn ? frame_.add(std::move(fn)) : 0;
}
void EventHub::removeFrameListener(ListenerId id) { frame_.remove(id); }

ListenerId EventHub::addKeyListener(std::function<bool(const KeyEvent&)> fn) {
    return fn ? keys_.add(std::move(fn)) : 0;
}
void EventHub::removeKeyListener(ListenerId id) { keys_.remove(id); }

ListenerId EventHub::addSystemListener(std::function<void(SystemEvent)> fn) {
    return fn ? system_.add(std::move(fn)) : 0;
}
void EventHub::removeSystemListener(ListenerId id) { system_.remove(id); }

ListenerId EventHub::addResizeListener(std::function<void()> fn) { return fn ? resize_.add(std::move(fn)) : 0; }
void EventHub::removeResizeListener(ListenerId id) { resize_.remove(id); }

void EventHub::setErrorHandler(std::function<void(const ErrorEvent&)> fn) { guard_.setHandler(std::move(fn)); }

void EventHub::guarded(const char* where, const std::function<void()>& fn) {
    // Calling an empty std::function would throw and be reported as an error, so it is skipped.
    if (fn) guard_.run(where, fn);
}

void EventHub::setFocus(const Ref<DisplayObject>& obj) { touches_.setFocus(obj); }
DisplayObject* EventHub::focus() const { return touches_.focus(); }

void EventHub::injectTouch(TouchPhase phase, double x, double y) { touches_.touch(phase, x, y); }

void EventHub::injectKey(const std::string& keyName, KeyPhase phase) {
    KeyEvent ev{keyName, phase};
    // The most recently added listener is asked first.
    bool consumed = keys_.walk(
        [&](auto& fn) {
            // Stays false if the listener throws, so the key moves on to the next one.
            bool used = false;
            guard_.run("key", [&] { used = fn(ev); });
            return used;
        },
        true);
    if (!consumed && keyName == "back" && phase == KeyPhase::Up && unhandledBack_) unhandledBack_();
}

void EventHub::injectSystem(SystemEvent e) {
    system_.walk([&](auto& fn) {
        guard_.run(systemEventName(e), [&] { fn(e); });
        // Returning true would end the walk, and later listeners would miss the event.
        return false;
    });
}

void EventHub::injectResize() {
    resize_.walk([&](auto& fn) {
        guard_.run("resize", [&] { fn(); });
        return false;
    });
}

int EventHub::liveFrameListeners() const { return frame_.live(); }

void EventHub::dispatchFrame(const FrameEvent& ev) {
    frame_.walk([&](auto& fn) {
        guard_.run("enterFrame", [&] { fn(ev); });
        return false;
    });
}

}  // namespace plat
