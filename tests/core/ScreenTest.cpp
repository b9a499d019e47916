/*
 * Checks how Screen turns content measurements into edges, centres and a nested safe area, with
 * and without a cut-out at the top. Each test builds the measurements by hand, so actual and
 * content heights can differ and show which one a value comes from.
 */
#include "core/Screen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The notch is taken off the safe height as well as added to its top, so the safe bottom stays at
// 853.5: with 44 it is 44 + 809.5.
plat::ContentMetrics phone(double notch) {
    plat::ContentMetrics m;
    m.contentWidth = 480;
    m.contentHeight = 853;
    m.actualContentWidth = 480;
    m.actualContentHeight = 853.5;
    m.screenOriginX = 0;
    m.screenOriginY = 0;
    m.contentCenterX = 240;
    m.contentCenterY = 426.5;
    m.safeX = 0;
    m.safeY = notch;
    m.safeWidth = 480;
    m.safeHeight = 853.5 - notch;
    return m;
}

TEST(Screen, WithoutCutOutsTheSafeAreaIsTheWholeScreen) {
    Screen s{phone(0)};
    EXPECT_DOUBLE_EQ(s.safe.minX, s.minX);
    EXPECT_DOUBLE_EQ(s.safe.minY, s.minY);
    EXPECT_DOUBLE_EQ(s.safe.width, s.width);
    EXPECT_DOUBLE_EQ(s.safe.height, s.height);
    EXPECT_DOUBLE_EQ(s.safe.maxX, 480);
    EXPECT_DOUBLE_EQ(s.safe.centerY, 426.75);
    // The bottom edge follows the content height of 853, while height and diagonal use the actual
    // 853.5.
    EXPECT_DOUBLE_EQ(s.maxY, 853);
    EXPECT_DOUBLE_EQ(s.centerY, 426.5);
    EXPECT_DOUBLE_EQ(s.diagonal, std::sqrt(480.0 * 480 + 853.5 * 853.5));
}

TEST(Screen, NotchMovesTheSafeTopDown) {
    Screen s{phone(44)};
    EXPECT_GT(s.safe.minY, s.minY);
    EXPECT_DOUBLE_EQ(s.safe.maxY, 853.5);
    EXPECT_DOUBLE_EQ(s.safe.centerY, (44 + 853.5) * 0.5);
}

TEST(Screen, RefreshKeepsTheSafeRecordAndTakesNewValues) {
    Screen s{phone(0)};
    // A module that holds on to the safe record sees the new values.
    const ScreenArea* safe = &s.safe;
    const double maxYBefore = safe->maxY;
    plat::ContentMetrics wide;
    wide.contentWidth = 480;
    wide.contentHeight = 270;
    wide.actualContentWidth = 520;
    wide.actualContentHeight = 270;
    wide.screenOriginX = -20;
    wide.contentCenterX = 240;
    wide.contentCenterY = 135;
    wide.safeX = 10;
    wide.safeY = 0;
    wide.safeWidth = 460;
    wide.safeHeight = 250;
    s.refresh(wide);
    EXPECT_NE(safe->maxY, maxYBefore);
    EXPECT_DOUBLE_EQ(safe->minX, 10);
    EXPECT_DOUBLE_EQ(safe->maxX, 470);
    EXPECT_DOUBLE_EQ(safe->maxY, 250);
    EXPECT_DOUBLE_EQ(s.minX, -20);
    // 480 content units plus the 20 that lie beyond the right edge.
    EXPECT_DOUBLE_EQ(s.maxX, 500);
    EXPECT_DOUBLE_EQ(s.width, 520);
    EXPECT_DOUBLE_EQ(s.height, 270);
}

}  // namespace
