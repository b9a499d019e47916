/*
 * Joins two sides in one object: listener registration and injected input come through the Events
 * interface, while the engine drives frames and reports removed objects through the extra methods.
 * Each kind of event has its own list with its own ids, so an id means something only to the
 * remove method of the kind that issued it.
 */
#pragma once
// The engine's event dispatch: per-frame, key, lifecycle and resize
// listeners, the touch router and the error guard.
#include <functional>

#include "platform/Events.h"
#include "platform/events/ErrorGuard.h"
#include "platform/events/ListenerList.h"
#include "platform/events/TouchRouter.h"

namespace plat {

class EventHub : public Events {
public:
    EventHub(Display& display, const FrameClock& clock);

    ListenerId addFrameListener(std::function<void(const FrameEvent&)> fn) override;
    void removeFrameListener(ListenerId id) override;
    ListenerId addKeyListener(std::function<bool(const KeyEvent&)> fn) override;
    void removeKeyListener(ListenerId id) override;
    ListenerId addSystemListener(std::function<void(SystemEvent)> fn) override;
    void removeSystemListener(ListenerId id) override;
    ListenerId addResizeListener(std::function<void()> fn) override;
    void removeResizeListener(ListenerId id) override;

    void setErrorHandler(std::function<void(const ErrorEvent&)> fn) override;
    void guarded(const char* where, const std::function<void()>& fn) override;

    void setFocus(const Ref<DisplayObject>& obj) override;
    DisplayObject* focus() const override;

    void injectTouch(TouchPhase phase, double x, double y) override;
    void injectKey(const std::string& keyName, KeyPhase phase) override;
    void injectSystem(SystemEvent e) override;
    void injectResize() override;

    int liveFrameListeners() const override;

    // Engine side.
    void dispatchFrame(const FrameEvent& ev);
    // Clears the focus if obj holds it. The router's weak reference lapses only on destruction, so
    // a removed object still owned elsewhere would otherwise keep receiving touches.
    void objectRemoved(const DisplayObject* obj) { touches_.objectRemoved(obj); }
    ErrorGuard& guard() { return guard_; }
    // What happens to a "back" release that no listener consumed (on a
    // phone: the application closes).
    void setUnhandledBack(std::function<void()> fn) { unhandledBack_ = std::move(fn); }

private:
    // Must stay declared before touches_, whose constructor takes a reference to it: members are
    // built in this order.
    ErrorGuard guard_;
    TouchRouter touches_;
    ListenerList<std::function<void(const FrameEvent&)>> frame_;
    ListenerList<std::function<bool(const KeyEvent&)>> keys_;
    ListenerList<std::function<void(SystemEvent)>> system_;
    ListenerList<std::function<void()>> resize_;
    std::function<void()> unhandledBack_;
};

}  // namespace plat
