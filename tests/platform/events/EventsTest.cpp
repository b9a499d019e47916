// Frame listeners, keys, lifecycle and the error guard.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/EngineFixture.h"

using namespace plat;

// The tests register handlers that append to a log or counter, then drive the engine by hand and
// compare the result. Frame work runs only inside frames(n), while injected touches, keys and
// resizes, like requestQuit, reach their handlers before the call returns.
class EventsTest : public EngineFixture {};

namespace {
std::string tag(const char* prefix, std::uint64_t n) { return std::string(prefix).append(std::to_string(n)); }
}  // namespace

// In frame 1 the first listener removes b before its turn and adds n, which has to wait for the
// next pass. The log is therefore a1, s in frame 1 and a2, n2 in frame 2, and two listeners
// remain.
TEST_F(EventsTest, ListenersAddedOrRemovedDuringDispatch) {
    std::vector<std::string> log;
    ListenerId b = 0, added = 0;
    // Captures by reference are needed: b gets its id only after this lambda has been created.
    events().addFrameListener([&](const FrameEvent& e) {
        log.push_back(tag("a", e.frame));
        if (e.frame == 1) {
            events().removeFrameListener(b);  // later in this pass: does not run
            added = events().addFrameListener([&](const FrameEvent& f) { log.push_back(tag("n", f.frame)); });
        }
    });
    b = events().addFrameListener([&](const FrameEvent&) { log.push_back("b"); });
    // Declared ahead of the call because the listener needs its own id, which is known only once
    // addFrameListener returns.
    ListenerId self = 0;
    self = events().addFrameListener([&](const FrameEvent&) {
        log.push_back("s");
        events().removeFrameListener(self);  // itself, while running
        events().removeFrameListener(999);   // unknown
    });
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "s", "a2", "n2"}));
    EXPECT_EQ(events().liveFrameListeners(), 2);
    events().removeFrameListener(added);
    EXPECT_EQ(events().liveFrameListeners(), 1);
}

TEST_F(EventsTest, FrameOrderIsTimersListenersTransitionsThenDraw) {
    std::vector<std::string> log;
    auto r = rect(display().stage(), 0, 0, 10, 10);
    r->x = 0;
    Tween t;
    // Short enough for the transition to finish within the first frame, so its completion lands in
    // the same log as the timer and the listener.
    t.time = 1;
    t.x = 1;
    t.onComplete = [&] { log.push_back("transition"); };
    engine->transitions().to(r, t);
    engine->timers().performWithDelay(0, [&] { log.push_back("timer"); });
    events().addFrameListener([&](const FrameEvent& e) { log.push_back(tag("frame", e.frame)); });
    // Registered last yet logged first: the order comes from the engine's phases, not from the
    // order of registration.
    events().addSystemListener([&](SystemEvent e) { log.push_back(systemEventName(e)); });
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"applicationStart", "timer", "frame1", "transition"}));
}

TEST_F(EventsTest, AThrowingHandlerIsReportedAndTheNextFrameRuns) {
    std::vector<ErrorEvent> errors;
    events().setErrorHandler([&](const ErrorEvent& e) { errors.push_back(e); });
    int ticks = 0;
    events().addFrameListener([&](const FrameEvent& e) {
        if (e.frame == 1) throw std::runtime_error("bad frame");
        // A thrown int carries no text, so the report falls back to "unknown error".
        if (e.frame == 2) throw 42;  // not even an exception
    });
    // This listener comes after the throwing one and still counts all three frames, so an
    // exception ends only its own handler and not the rest of the pass.
    events().addFrameListener([&](const FrameEvent&) { ++ticks; });
    frames(3);
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].message, "bad frame");
    // The trace has to name the event being dispatched as well as list numbered stack entries.
    EXPECT_NE(errors[0].stackTrace.find("enterFrame"), std::string::npos);
    EXPECT_NE(errors[0].stackTrace.find("#0"), std::string::npos);
    EXPECT_EQ(errors[1].message, "unknown error");

    auto r = rect(display().stage(), 0, 0, 10, 10);
    r->onTouch = [](const TouchEvent&) -> bool { throw std::logic_error("bad touch"); };
    // No frame is running here; the guard also covers handlers called straight from injected
    // input.
    events().injectTouch(TouchPhase::Began, 5, 5);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[2].message, "bad touch");
}

TEST_F(EventsTest, AnErrorHandlerThatThrowsDoesNotLoop) {
    int calls = 0;
    events().setErrorHandler([&](const ErrorEvent&) {
        ++calls;
        throw std::runtime_error("handler broke");
    });
    // The first exception goes to the handler, whose own exception must neither be reported back
    // to it nor escape from guarded.
    events().guarded("test", [] { throw std::runtime_error("first"); });
    EXPECT_EQ(calls, 1);
}

TEST_F(EventsTest, KeysGoToTheLastListenerFirstAndUnhandledBackQuits) {
    std::vector<std::string> log;
    events().addKeyListener([&](const KeyEvent& k) {
        log.push_back("first " + k.keyName);
        return false;
    });
    auto second = events().addKeyListener([&](const KeyEvent& k) {
        log.push_back("second " + k.keyName + (k.phase == KeyPhase::Down ? " down" : " up"));
        // Returning true marks the key as handled, so the listener registered earlier never sees
        // either phase, and back does not quit.
        return true;
    });
    events().injectKey("back", KeyPhase::Down);
    events().injectKey("back", KeyPhase::Up);
    EXPECT_EQ(log, (std::vector<std::string>{"second back down", "second back up"}));
    EXPECT_FALSE(engine->quitRequested());
    events().removeKeyListener(second);
    bool exitSent = false;
    events().addSystemListener([&](SystemEvent e) { exitSent = exitSent || e == SystemEvent::ApplicationExit; });
    // The remaining listener returns false for this key too, yet nothing closes: only an unhandled
    // back does that.
    events().injectKey("a", KeyPhase::Up);
    EXPECT_FALSE(engine->quitRequested());
    // Both the quit flag and the exit event are checked without running a frame, so they must be
    // set during this call.
    events().injectKey("back", KeyPhase::Up);  // nobody wants it: the application closes
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(exitSent);
}

TEST_F(EventsTest, ExitIsSentOnceAndResizeReachesListeners) {
    int exits = 0, resizes = 0;
    events().addSystemListener([&](SystemEvent e) { exits += e == SystemEvent::ApplicationExit; });
    events().addResizeListener([&] { ++resizes; });
    events().injectResize();
    engine->requestQuit();
    // The second request must not send the exit event again, so listeners may do their closing
    // work once without a guard of their own.
    engine->requestQuit();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(resizes, 1);
    EXPECT_STREQ(systemEventName(SystemEvent::ApplicationSuspend), "applicationSuspend");
}
