// The scroll panel in a headless engine: dragging with limits, the flick's
// glide and its decay, touch focus, and taps that pass through the drag
// surface to the entries.
#include "game/VerticalScrollPanel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/TestEngine.h"

namespace {

using Phase = plat::TouchPhase;

// Owns an engine and one group on its stage, in which each test builds its panel. Time passes only
// through frames(), at about 33.3 ms a step, so three frames make 100 ms. The engine is declared
// first and therefore destroyed last, after the panel and the group reference that depend on it.
class VerticalScrollPanelTest : public ::testing::Test {
protected:
    void SetUp() override { layer = display().newGroup(display().stage()); }
    void TearDown() override {
        // The panel sits inside the layer, so it goes first.
        panel.reset();
        if (auto* l = layer.get()) l->removeSelf();
    }

    plat::Display& display() { return te.engine->display(); }
    plat::Events& events() { return te.engine->events(); }
    double contentHeight() { return display().metrics().contentHeight; }
    void touch(Phase phase, double y, double x = 240) { events().injectTouch(phase, x, y); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) te.engine->step();
    }

    // A column of `count` entries of 100 units each, listening. Entry taps
    // are counted by index.
    void makeColumn(int count) {
        panel = std::make_unique<VerticalScrollPanel>(layer.get());
        for (int i = 0; i < count; ++i) {
            // Rectangles are placed by their centre. The panel's height grows by 100 with each
            // insert, so entry i covers 100 * i to 100 * i + 100 in the column.
            auto entry = display().newRect(*layer, 240, panel->getHeight() + 50, 480, 100);
            entry->onTap = [this, i](const plat::TapEvent&) {
                tapped.push_back(i);
                return true;
            };
            // The callback counts released entries, which lets a test see that none is missed or
            // released twice.
            panel->insert(entry, [this] { ++destroyed; });
        }
        panel->addEventListeners();
    }
    double y() const { return panel->panel->y; }

    // A flick: press, `ms` later (whole frames) release `dy` further down.
    void flick(double fromY, double dy, int frameCount) {
        // The finger rests for the given frames and then moves and lifts within one frame, so the
        // frame count alone sets the time that the velocity is worked out from.
        touch(Phase::Began, fromY);
        frames(frameCount);
        touch(Phase::Moved, fromY + dy);
        touch(Phase::Ended, fromY + dy);
    }

    TestEngine te;
    plat::Ref<plat::Group> layer;
    std::unique_ptr<VerticalScrollPanel> panel;
    std::vector<int> tapped;
    int destroyed = 0;
};

TEST_F(VerticalScrollPanelTest, LimitsFollowTheColumnHeight) {
    makeColumn(5);  // 500 high: shorter than the screen
    EXPECT_EQ(panel->minScrollY, 0);
    EXPECT_EQ(panel->maxScrollY, 0);
    touch(Phase::Began, 400);
    touch(Phase::Moved, 100);
    EXPECT_EQ(y(), 0);
    touch(Phase::Ended, 100);
    frames(30);
    EXPECT_EQ(y(), 0) << "neither a drag nor a flick moves a short column";

    panel->destroy();
    makeColumn(20);  // 2000 high
    EXPECT_DOUBLE_EQ(panel->getHeight(), 2000);
    // With a content height of 853 this is -1147, where the column's last entry ends at the bottom
    // of the screen.
    EXPECT_DOUBLE_EQ(panel->minScrollY, contentHeight() - 2000);
    EXPECT_EQ(panel->maxScrollY, 0);
}

TEST_F(VerticalScrollPanelTest, DragFollowsTheFingerAndStopsAtEitherEnd) {
    makeColumn(20);
    touch(Phase::Began, 600);
    EXPECT_TRUE(panel->isDragging);
    EXPECT_TRUE(panel->hasFocus);
    EXPECT_EQ(events().focus(), panel->dragger.get());
    touch(Phase::Moved, 450);
    EXPECT_DOUBLE_EQ(y(), -150);
    touch(Phase::Moved, 700);
    EXPECT_DOUBLE_EQ(y(), 0) << "held at the top; the travel past it is lost";
    // Measured from the press: 550 - 600 = -50. Measured from the previous point, 700, it would be
    // -150.
    touch(Phase::Moved, 550);
    EXPECT_DOUBLE_EQ(y(), -50);
    touch(Phase::Moved, -5000);
    EXPECT_DOUBLE_EQ(y(), panel->minScrollY);
    // Twenty frames are about 667 ms.
    frames(20);  // the press is long over 500 ms: no glide
    touch(Phase::Ended, -5000);
    EXPECT_FALSE(panel->isDragging);
    EXPECT_FALSE(panel->hasFocus);
    EXPECT_EQ(events().focus(), nullptr);
    frames(5);
    EXPECT_DOUBLE_EQ(y(), panel->minScrollY);
}

TEST_F(VerticalScrollPanelTest, FlickGlidesOnWithFriction) {
    makeColumn(40);
    // The column is 4000 high, so from here the glide has room both ways and no limit cuts it
    // short.
    panel->scrollTo(-2000);
    flick(300, 100, 3);  // 100 units down in 100 ms: velocity -1
    EXPECT_NEAR(panel->momentum.deltaTime, 100, 1e-6);
    // Velocity is press minus release over time, (300 - 400) / 100, so a downward flick is
    // negative while the panel's y grows.
    EXPECT_NEAR(panel->momentum.velocityY, -1, 1e-6);
    const double released = y();
    EXPECT_DOUBLE_EQ(released, -1900);
    frames(1);
    // Friction applies before the first step: 30 * 0.9 = 27, then 27 * 0.9 = 24.3.
    EXPECT_NEAR(y() - released, 27, 1e-6);
    frames(1);
    EXPECT_NEAR(y() - released, 27 + 24.3, 1e-6);
    frames(40);
    EXPECT_EQ(panel->momentum.velocityY, 0);
    // 21 steps of 30 * 0.9^k, the last above 0.1
    double total = 0;
    for (double v = 0.9; v >= 0.1; v *= 0.9) total += 30 * v;
    EXPECT_NEAR(y() - released, total, 1e-6);
    // The series adds up to 270 * (1 - 0.9^21), about 240.5.
    EXPECT_NEAR(total, 240, 10);
}

TEST_F(VerticalScrollPanelTest, GlideStopsAtTheLimit) {
    makeColumn(40);
    panel->scrollTo(-50);
    // The drag alone already reaches the top, as -50 + 100 is past 0; the glide that follows must
    // not carry the panel beyond it.
    flick(300, 100, 3);
    frames(30);
    EXPECT_DOUBLE_EQ(y(), 0);
}

TEST_F(VerticalScrollPanelTest, ReleasesThatDoNotGlide) {
    struct Case {
        const char* name;
        int heldFrames;
        bool cancel;
    };
    // Eighteen frames are 600 ms, too long for a flick. The cancelled case has the timing of a
    // flick that would glide, so only the cancel can stop it.
    for (const Case c : {Case{"held 600 ms", 18, false}, Case{"cancelled", 3, true}}) {
        SCOPED_TRACE(c.name);
        makeColumn(40);
        panel->scrollTo(-2000);
        touch(Phase::Began, 300);
        frames(c.heldFrames);
        touch(Phase::Moved, 400);
        touch(c.cancel ? Phase::Cancelled : Phase::Ended, 400);
        EXPECT_EQ(panel->momentum.velocityY, 0);
        EXPECT_FALSE(panel->isDragging);
        EXPECT_EQ(events().focus(), nullptr);
        frames(5);
        // The drag's own 100 units stay; only the glide is missing.
        EXPECT_DOUBLE_EQ(y(), -1900);
        panel->destroy();
    }
}

TEST_F(VerticalScrollPanelTest, PressAndReleaseInTheSameMillisecondTakeOne) {
    VerticalScrollPanel::Momentum m;
    m.recordPress(1000, 300);
    m.recordRelease(1000, 310);
    EXPECT_EQ(m.deltaTime, 1);
    // (300 - 310) / 1: the least time of 1 ms keeps the division from being by zero.
    EXPECT_EQ(m.velocityY, -10);
    m.recordPress(2000, 300);
    m.recordRelease(1990, 290);  // a clock that went back counts as 1 ms too
    EXPECT_EQ(m.deltaTime, 1);
    m.reset();
    EXPECT_EQ(m.velocityY, 0);
    EXPECT_EQ(m.pressTime, 0);
    // reset() clears the motion but leaves the friction as it was.
    EXPECT_EQ(m.friction, 0.9);
}

TEST_F(VerticalScrollPanelTest, TapsReachEntriesButDragsDoNot) {
    makeColumn(20);
    // 250 falls in entry 2, which covers 200 to 300.
    touch(Phase::Began, 250);
    touch(Phase::Ended, 250);
    ASSERT_EQ(tapped, std::vector<int>{2}) << "the tap passes through the drag surface";

    tapped.clear();
    touch(Phase::Began, 450);
    touch(Phase::Moved, 350);
    touch(Phase::Ended, 350);
    EXPECT_TRUE(tapped.empty()) << "a drag scrolls and opens nothing";
    EXPECT_DOUBLE_EQ(y(), -100);
    frames(30);

    // Scrolled, a tap finds the entry now under the finger.
    panel->scrollTo(-1000);
    touch(Phase::Began, 250);
    touch(Phase::Ended, 250);
    // 250 on the screen is 250 + 1000 = 1250 in the column, inside entry 12.
    EXPECT_EQ(tapped, std::vector<int>{12});
}

TEST_F(VerticalScrollPanelTest, SavedPositionBeyondTheColumnStopsAtItsEnd) {
    makeColumn(20);
    panel->scrollTo(-99999);
    EXPECT_DOUBLE_EQ(y(), panel->minScrollY);
    panel->scrollTo(500);
    EXPECT_DOUBLE_EQ(y(), 0);
}

TEST_F(VerticalScrollPanelTest, RemovedListenersEndDraggingForGood) {
    // The count is compared with this baseline, so listeners the engine already has do not matter.
    const int listeners = events().liveFrameListeners();
    makeColumn(20);
    EXPECT_EQ(events().liveFrameListeners(), listeners + 1);
    panel->removeEventListeners();
    EXPECT_EQ(events().liveFrameListeners(), listeners);
    panel->addEventListeners();
    touch(Phase::Began, 600);
    touch(Phase::Moved, 400);
    EXPECT_DOUBLE_EQ(y(), 0) << "the drag handler does not come back";
    touch(Phase::Ended, 400);
}

TEST_F(VerticalScrollPanelTest, DestroyReleasesEntriesAndHandlers) {
    const int objects = display().liveObjects();
    const int listeners = events().liveFrameListeners();
    makeColumn(5);
    touch(Phase::Began, 300);  // destroyed in the middle of a drag
    panel->destroy();
    EXPECT_EQ(destroyed, 5);
    EXPECT_EQ(panel->itemCount(), 0);
    EXPECT_FALSE(panel->panel);
    EXPECT_FALSE(panel->dragger);
    EXPECT_EQ(events().focus(), nullptr);
    EXPECT_EQ(events().liveFrameListeners(), listeners);
    EXPECT_EQ(display().liveObjects(), objects);
    // The release of the interrupted drag arrives after the panel is gone and must find no
    // handler.
    touch(Phase::Ended, 300);
    panel->destroy();  // again: nothing
    EXPECT_EQ(destroyed, 5);
}

}  // namespace
