// One-shot timers at frame boundaries.
#include <gtest/gtest.h>

#include <vector>

#include "platform/EngineFixture.h"

using namespace plat;

class TimersTest : public EngineFixture {};

TEST_F(TimersTest, FireAtTheFirstFrameBoundaryAtOrAfterTheirTime) {
    std::vector<std::pair<int, std::uint64_t>> fired;
    Timers& timers = engine->timers();
    // A frame lasts 1000/30 = 33.33 ms, so 33.3 is due by frame 1 but 34 waits for frame 2 at
    // 66.67. A delay of 100 lands on frame 3 and 100.5 slips to frame 4; zero and negative delays
    // fire in frame 1.
    struct Case {
        double delay;
        std::uint64_t frame;
    } cases[] = {{0, 1}, {1, 1}, {33.3, 1}, {34, 2}, {100, 3}, {100.5, 4}, {-5, 1}};
    for (int i = 0; i < 7; ++i) {
        // The index is captured by value because the callback runs after the loop variable is
        // gone.
        timers.performWithDelay(cases[i].delay, [&, i] { fired.push_back({i, engine->frameCount()}); });
    }
    EXPECT_EQ(timers.liveTimers(), 7);
    frames(5);
    ASSERT_EQ(fired.size(), 7u);
    for (auto [i, frame] : fired) EXPECT_EQ(frame, cases[i].frame) << "delay " << cases[i].delay;
    EXPECT_EQ(timers.liveTimers(), 0);
}

// The delays 40, 60 and 65 all fall due in frame 2, at 66.67 ms. The 40 ms timer must run first
// although it was made second, and its cancel must still stop the 65 ms one in that same pass.
TEST_F(TimersTest, EarlierDueFiresFirstAndCancelWorksFromATimer) {
    std::vector<int> order;
    Timers& timers = engine->timers();
    // Captured by reference, because the id is assigned only after the callback that cancels it
    // has been made.
    TimerId late = 0;
    timers.performWithDelay(60, [&] { order.push_back(2); });
    timers.performWithDelay(40, [&] {
        order.push_back(1);
        timers.cancel(late);
        // Made during the pass: never fires in the same frame.
        timers.performWithDelay(0, [&] { order.push_back(engine->frameCount() == 3 ? 3 : -1); });
    });
    late = timers.performWithDelay(65, [&] { order.push_back(99); });
    frames(3);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(TimersTest, ClockStepsExactlyOneFrameTime) {
    EXPECT_DOUBLE_EQ(engine->getTimer(), 0);
    frames(30);
    EXPECT_NEAR(engine->getTimer(), 1000, 1e-9);
    EXPECT_EQ(engine->frameCount(), 30u);
}

// The exception goes to the error handler as an event, and the timer queued behind it still runs
// in the same frame.
TEST_F(TimersTest, AThrowingTimerIsReportedAndOthersStillRun) {
    int errors = 0, ran = 0;
    events().setErrorHandler([&](const ErrorEvent& e) {
        ++errors;
        EXPECT_EQ(e.message, "boom");
    });
    engine->timers().performWithDelay(0, [] { throw std::runtime_error("boom"); });
    engine->timers().performWithDelay(0, [&] { ++ran; });
    frames(1);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ran, 1);
}
