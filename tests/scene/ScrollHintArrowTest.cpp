/*
 * Runs the scroll hint arrow alone on a bare layer, without a scene or a list. One test steps its
 * endless bobbing frame by frame and then destroys it; the other feeds scroll offsets straight
 * into follow() and reads the box's visibility.
 */
#include "scene/ScrollHintArrow.h"

#include <algorithm>

#include "core/UiFixture.h"

namespace {

class ScrollHintArrowTest : public UiFixture {};

TEST_F(ScrollHintArrowTest, DipsAndSwellsEveryCycleAndStopsWhenDestroyed) {
    const int before = te.engine->transitions().liveTransitions();
    ScrollHintArrow arrow(*layer, 240, 800, 64);
    ASSERT_TRUE(arrow.box());
    ASSERT_TRUE(arrow.button());
    plat::Container& box = *arrow.box();
    EXPECT_DOUBLE_EQ(box.width(), 0.7 * 64);
    EXPECT_DOUBLE_EQ(arrow.button()->object()->rotation, -90);
    EXPECT_FALSE(arrow.button()->callback);

    arrow.start();
    double deepest = 800, largest = 1;
    for (int frame = 0; frame < 23; ++frame) {  // one 750 ms cycle
        steps(1);
        deepest = std::max(deepest, box.y);
        largest = std::max(largest, box.xScale);
    }
    EXPECT_NEAR(deepest, 810, 0.5);
    EXPECT_NEAR(largest, 1.05, 0.002);
    EXPECT_NEAR(box.y, 800, 1);
    steps(60);
    EXPECT_TRUE(arrow.isAnimating());  // endless

    arrow.destroy();
    EXPECT_FALSE(arrow.box());
    EXPECT_EQ(te.engine->transitions().liveTransitions(), before);
    arrow.follow(-300);  // nothing left to hide
}

TEST_F(ScrollHintArrowTest, HidesOnlyBelowTheThreshold) {
    ScrollHintArrow arrow(*layer, 240, 800, 64);
    plat::Container& box = *arrow.box();
    // The order matters, since -250 itself changes nothing: after -251 the arrow stays hidden
    // there, after -249 it stays shown. That is why -250 is listed twice with different results.
    const std::pair<double, bool> cases[] = {
        {-100, true}, {-251, false}, {-250, false}, {-249, true}, {-250, true}, {0, true},
    };
    for (const auto& [offset, visible] : cases) {
        arrow.follow(offset);
        EXPECT_EQ(box.isVisible, visible) << offset;
    }
}

}  // namespace
