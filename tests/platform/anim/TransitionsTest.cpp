// Tweens against the virtual clock: easing values at given frames, delta and
// endless iterations, from(), cancelling, and removed targets.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/TestEngine.h"
#include "platform/EngineFixture.h"

using namespace plat;

struct EaseCase {
    Easing easing;
    double t;
    double expected;
};

// "OutBounceAt85": the curve and the point of it, stable whatever the order.
std::string easeCaseName(const ::testing::TestParamInfo<EaseCase>& info) {
    // Indexed by the numeric value of Easing, so the order here must match the enum; a value past
    // the table falls back to its number.
    static const char* const names[] = {"Linear",   "InQuad",     "OutQuad", "InOutQuad", "InQuart",
                                        "OutQuart", "InOutQuart", "InQuint", "OutQuint",  "InOutQuint",
                                        "OutBack",  "OutBounce",  "ContinuousLoop"};
    const int e = static_cast<int>(info.param.easing);
    const std::string curve = e >= 0 && e < 13 ? names[e] : "Easing" + std::to_string(e);
    // Test names may hold only letters, digits and underscores, so the point is written as a whole
    // percentage. Rounding keeps a product that lands just under 85 from turning into 84.
    return curve + "At" + std::to_string(static_cast<int>(std::lround(info.param.t * 100)));
}

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, MatchesTheStandardCurve) {
    const auto& c = GetParam();
    EXPECT_NEAR(ease(c.easing, c.t), c.expected, 1e-9);
}

// The in-out curves are sampled on both sides of the middle, where their formula changes.
// OutBounce has four arcs that meet at 1/2.75, 2/2.75 and 2.5/2.75 (about 0.36, 0.73 and 0.91),
// and 0.2, 0.5, 0.85 and 0.95 fall in one each. ContinuousLoop peaks at 0.5 and is back at 0 when
// t is 1.
INSTANTIATE_TEST_SUITE_P(
    AllFamilies, EaseTable,
    ::testing::Values(EaseCase{Easing::Linear, 0.3, 0.3}, EaseCase{Easing::InQuad, 0.5, 0.25},
                      EaseCase{Easing::OutQuad, 0.5, 0.75}, EaseCase{Easing::InOutQuad, 0.25, 0.125},
                      EaseCase{Easing::InOutQuad, 0.75, 0.875}, EaseCase{Easing::InQuart, 0.5, 0.0625},
                      EaseCase{Easing::OutQuart, 0.5, 0.9375}, EaseCase{Easing::InOutQuart, 0.25, 0.03125},
                      EaseCase{Easing::InOutQuart, 0.75, 0.96875}, EaseCase{Easing::InQuint, 0.5, 0.03125},
                      EaseCase{Easing::OutQuint, 0.5, 0.96875}, EaseCase{Easing::InOutQuint, 0.25, 0.015625},
                      EaseCase{Easing::InOutQuint, 0.75, 0.984375},
                      // OutBack overshoots 1 with s = 1.70158: u=-0.5 -> 0.25*(2.70158*-0.5+1.70158)+1
                      EaseCase{Easing::OutBack, 0.5, 1.0876975},
                      EaseCase{Easing::OutBounce, 0.2, 7.5625 * 0.04},
                      EaseCase{Easing::OutBounce, 0.5, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2) + 0.75},
                      EaseCase{Easing::OutBounce, 0.85, 7.5625 * std::pow(0.85 - 2.25 / 2.75, 2) + 0.9375},
                      EaseCase{Easing::OutBounce, 0.95, 7.5625 * std::pow(0.95 - 2.625 / 2.75, 2) + 0.984375},
                      EaseCase{Easing::ContinuousLoop, 0.25, 0.5}, EaseCase{Easing::ContinuousLoop, 0.5, 1.0},
                      EaseCase{Easing::ContinuousLoop, 0.75, 0.5}, EaseCase{Easing::ContinuousLoop, 1.0, 0.0}),
    easeCaseName);

TEST(Ease, EveryCurveRunsFromZeroToOneAndClamps) {
    // Stops at OutBounce because ContinuousLoop ends at 0, not 1. Times of 2 and -1 must give the
    // same values as 1 and 0.
    for (int e = 0; e <= static_cast<int>(Easing::OutBounce); ++e) {
        auto easing = static_cast<Easing>(e);
        EXPECT_NEAR(ease(easing, 0), 0, 1e-9) << e;
        EXPECT_NEAR(ease(easing, 1), 1, 1e-9) << e;
        EXPECT_NEAR(ease(easing, 2), 1, 1e-9) << e;
        EXPECT_NEAR(ease(easing, -1), 0, 1e-9) << e;
    }
}

class TransitionsTest : public EngineFixture {};

// 300 ms is 9 frames; the tween starts at the frame it was made in.
TEST_F(TransitionsTest, ValueAtFramesFollowsTheEasing) {
    // With x going from 0 to 100, the expected value is 100 times the eased fraction of the 9
    // frames: frame 3 is 1/3 of the way, so Linear gives 33.33. OutBack overshoots on its way but
    // must land on 100 at frame 9.
    struct Case {
        Easing easing;
        int frame;
        double expected;
    } cases[] = {{Easing::Linear, 3, 100.0 / 3}, {Easing::OutQuad, 3, 100 * ease(Easing::OutQuad, 1.0 / 3)},
                 {Easing::InOutQuint, 6, 100 * ease(Easing::InOutQuint, 2.0 / 3)},
                 {Easing::OutBounce, 8, 100 * ease(Easing::OutBounce, 8.0 / 9)}, {Easing::OutBack, 9, 100}};
    for (const auto& c : cases) {
        auto r = rect(display().stage(), 0, 0, 10, 10);
        // The rect helper places the centre, which would start x at 5; starting at 0 keeps the
        // expected values plain.
        r->x = 0;
        Tween t;
        t.time = 300;
        t.easing = c.easing;
        t.x = 100;
        engine->transitions().to(r, t);
        frames(c.frame);
        EXPECT_NEAR(r->x, c.expected, 1e-6) << "easing " << static_cast<int>(c.easing) << " frame " << c.frame;
        // Four of the five cases stop before their tween is over, so the target is removed to take
        // its tween along before the next case.
        r->removeSelf();
    }
}

// Delay and duration are 3 frames each: onStart comes at frame 3, the tween is still running at
// frame 5, and onComplete comes at frame 6. The five frames after that show that completion does
// not repeat.
TEST_F(TransitionsTest, DelayStartsLaterAndCompletionRunsOnce) {
    auto r = rect(display().stage(), 0, 0, 10, 10);
    int started = 0, completed = 0;
    Tween t;
    t.time = 100;  // 3 frames
    t.delay = 100;
    t.alpha = 0;
    t.onStart = [&] { ++started; };
    t.onComplete = [&] { ++completed; };
    auto id = engine->transitions().to(r, t);
    frames(2);
    EXPECT_EQ(started, 0);
    EXPECT_DOUBLE_EQ(r->alpha, 1);
    frames(1);  // delay over: starts from the current alpha
    EXPECT_EQ(started, 1);
    frames(2);
    EXPECT_TRUE(engine->transitions().isRunning(id));
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_DOUBLE_EQ(r->alpha, 0);
    EXPECT_FALSE(engine->transitions().isRunning(id));
    frames(5);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine->transitions().liveTransitions(), 0);
}

// With delta set, 90 is added to the starting 30 instead of being the end value, so a third of the
// way gives 30 + 30 = 60. Zero iterations means no end, so onComplete must not run.
TEST_F(TransitionsTest, DeltaAddsToTheStartAndEndlessIterationsRepeat) {
    auto r = rect(display().stage(), 0, 0, 10, 10);
    r->rotation = 30;
    bool completed = false;
    Tween t;
    t.time = 300;
    t.delta = true;
    t.iterations = 0;
    t.rotation = 90;
    t.onComplete = [&] { completed = true; };
    auto id = engine->transitions().to(r, t);
    frames(3);
    EXPECT_NEAR(r->rotation, 60, 1e-6);
    frames(9 * 20 + 3);  // twenty more whole iterations, then the same point in the next
    // 186 frames have passed: 20 iterations of 9 and 6 frames more, so the value is 30 + 90 * 2/3
    // = 90. Each iteration starts again from 30; turns do not add up.
    EXPECT_NEAR(r->rotation, 90, 1e-6);
    EXPECT_TRUE(engine->transitions().isRunning(id));
    EXPECT_FALSE(completed);
}

// Three iterations of 3 frames end at frame 9, and onComplete runs once for the whole count, not
// after each pass. The end value is the curve's value at 1, which for ContinuousLoop is the start
// again.
TEST_F(TransitionsTest, CountedIterationsEndAtTheEndValue) {
    auto r = rect(display().stage(), 0, 0, 10, 10);
    int completed = 0;
    Tween t;
    t.time = 100;
    t.iterations = 3;
    t.y = 30;
    t.easing = Easing::ContinuousLoop;  // there and back each time: ends where it began
    t.onComplete = [&] { ++completed; };
    r->y = 0;
    engine->transitions().to(r, t);
    frames(1);
    EXPECT_NEAR(r->y, 20, 1e-6);  // a third of the way: 2/3 of the peak
    frames(7);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(r->y, 0, 1e-9);
}

// The values held at the call, x 200 and alpha 1, become the end of the tween, and those in the
// Tween its start. After 3 of 6 frames x is halfway from 50 to 200, at 125.
TEST_F(TransitionsTest, FromJumpsThereAndReturns) {
    auto r = rect(display().stage(), 0, 0, 10, 10);
    r->x = 200;
    r->alpha = 1;
    Tween t;
    t.time = 200;
    t.x = 50;
    t.alpha = 0;
    engine->transitions().from(r, t);
    EXPECT_DOUBLE_EQ(r->x, 50);  // at once, before any frame
    EXPECT_DOUBLE_EQ(r->alpha, 0);
    frames(3);
    EXPECT_NEAR(r->x, 125, 1e-6);
    frames(3);
    EXPECT_DOUBLE_EQ(r->x, 200);
    EXPECT_DOUBLE_EQ(r->alpha, 1);
}

// Both tweens end in frame 3. The first one's completion cancels the second before its turn, so
// b's onComplete must not run even though its time is up. Unknown and finished ids are ignored,
// and a tween started from inside the callback is kept.
TEST_F(TransitionsTest, CancelInsideACompletionIsSafe) {
    auto a = rect(display().stage(), 0, 0, 10, 10);
    auto b = rect(display().stage(), 0, 0, 10, 10);
    Transitions& tr = engine->transitions();
    bool bCompleted = false, chainedCompleted = false;
    // Both ids are captured by reference, since they get their values only after the callback
    // using them is set.
    TransitionId idA = 0, idB = 0;
    Tween tb;
    tb.time = 100;
    tb.x = 10;
    tb.onComplete = [&] { bCompleted = true; };
    Tween ta;
    ta.time = 100;
    ta.x = 10;
    ta.onComplete = [&] {
        tr.cancel(idA);  // itself: already finished, ignored
        tr.cancel(idB);  // another one finishing in the same frame
        tr.cancel(12345);
        Tween next;
        next.time = 100;
        next.y = 5;
        next.onComplete = [&] { chainedCompleted = true; };
        tr.to(a, next);
    };
    idA = tr.to(a, ta);
    idB = tr.to(b, tb);
    frames(3);
    EXPECT_FALSE(bCompleted);
    EXPECT_FALSE(tr.isRunning(idB));
    // Only the chained tween is left; started in frame 3, it completes in frame 6.
    EXPECT_EQ(tr.liveTransitions(), 1);
    frames(3);
    EXPECT_TRUE(chainedCompleted);
}

// All three tweens are due in frame 3, and whichever completes first clears the rest, so a single
// completion is counted even though the others were due in the same pass.
TEST_F(TransitionsTest, CancelAllInsideACompletionStopsEverything) {
    auto r = rect(display().stage(), 0, 0, 10, 10);
    int completions = 0;
    for (int i = 0; i < 3; ++i) {
        Tween t;
        t.time = 100;
        t.x = 10;
        t.onComplete = [&] {
            ++completions;
            engine->transitions().cancelAll();
        };
        engine->transitions().to(r, t);
    }
    frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(engine->transitions().liveTransitions(), 0);
}

// Tweens run on both the group and its child, and removing the group must drop both at once. The
// child's Ref turning empty and the live count falling by two show that a tween does not own its
// target.
TEST_F(TransitionsTest, RemovedTargetDropsItsTweensAndIsNotKeptAlive) {
    auto parent = display().newGroup(display().stage());
    auto r = rect(*parent, 0, 0, 10, 10);
    bool completed = false;
    Tween t;
    t.time = 100;
    t.x = 10;
    t.onComplete = [&] { completed = true; };
    engine->transitions().to(r, t);
    engine->transitions().to(parent, t);
    frames(1);
    int before = display().liveObjects();
    parent->removeSelf();  // removes r with it
    EXPECT_EQ(engine->transitions().liveTransitions(), 0);
    EXPECT_FALSE(r);
    EXPECT_EQ(display().liveObjects(), before - 2);
    // Well past the 3 frames the tweens needed, so a leftover one would have completed by now.
    frames(5);
    EXPECT_FALSE(completed);
}

TEST_F(TransitionsTest, CancelForTouchesOnlyThatTarget) {
    auto a = rect(display().stage(), 0, 0, 10, 10);
    auto b = rect(display().stage(), 0, 0, 10, 10);
    Tween t;
    t.time = 100;
    t.x = 30;
    engine->transitions().to(a, t);
    engine->transitions().to(b, t);
    // Cancels by target instead of by id; b was given the same Tween and still has to reach 30.
    engine->transitions().cancelFor(a.get());
    frames(3);
    EXPECT_DOUBLE_EQ(a->x, 5);  // untouched (a rect made at its centre)
    EXPECT_DOUBLE_EQ(b->x, 30);
}

// The scene manager's changes survive a cancel of every tween.
TEST(TransitionsCancelAll, SparesTweensMarkedToSurviveIt) {
    TestEngine te;
    plat::Display& d = te.engine->display();
    auto a = d.newRect(d.stage(), 0, 0, 10, 10);
    auto b = d.newRect(d.stage(), 0, 0, 10, 10);
    bool aDone = false, bDone = false;
    // The two tweens differ only in survivesCancelAll. Designated initialisers must follow the
    // order in which Tween declares its members.
    te.engine->transitions().to(a, plat::Tween{.time = 100, .x = 50.0, .onComplete = [&] { aDone = true; }});
    te.engine->transitions().to(
        b, plat::Tween{.time = 100, .survivesCancelAll = true, .x = 50.0, .onComplete = [&] { bDone = true; }});
    te.engine->transitions().cancelAll();
    // 100 ms takes 3 steps, so five leave time for b to finish and for a to show that it does not.
    for (int i = 0; i < 5; ++i) te.engine->step();
    EXPECT_FALSE(aDone);
    EXPECT_TRUE(bDone);
    EXPECT_DOUBLE_EQ(b->x, 50);
}
