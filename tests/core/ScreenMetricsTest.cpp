/*
 * Feeds ScreenMetrics with made-up measurements and checks the sizes and centres it derives, then
 * does the same on an engine's own display. The source is a callable read again on init, so a test
 * can change what it returns and measure anew. Output goes to a string stream, which lets the
 * report be compared character by character.
 */
#include "core/ScreenMetrics.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Fits a pw x ph pixel display to content 480 units wide. For 1080 x 1920 the height is 480 * 1920
// / 1080 = 853.33, kept in full as the actual height but cut to 853 as the content height.
plat::ContentMetrics metricsFor(int pw, int ph) {
    plat::ContentMetrics m;
    m.pixelWidth = pw;
    m.pixelHeight = ph;
    m.contentWidth = 480;
    m.contentHeight = (480 * ph) / pw;  // rounded down
    m.actualContentWidth = 480;
    m.actualContentHeight = 480.0 * ph / pw;
    m.viewableContentWidth = m.contentWidth;
    m.viewableContentHeight = m.contentHeight;
    m.xScale = m.yScale = 480.0 / pw;
    m.contentCenterX = 240;
    m.contentCenterY = m.contentHeight / 2;
    return m;
}

TEST(ScreenMetrics, FieldsComeFromTheActualContentSize) {
    struct Case {
        int pw, ph;
        double height, centerY;
    };
    const Case cases[] = {
        {768, 1024, 640, 320},                          // 3 : 4
        {1080, 1920, 853.3333333333334, 426.6666666666667},  // 9 : 16, above the rounded 853
    };
    std::ostringstream out;
    for (const Case& c : cases) {
        const plat::ContentMetrics m = metricsFor(c.pw, c.ph);
        ScreenMetrics scr{[m] { return m; }, out};
        EXPECT_FALSE(scr.isMeasured());
        scr.init();
        EXPECT_TRUE(scr.isMeasured());
        EXPECT_DOUBLE_EQ(scr.SCREEN_WIDTH, 480);
        EXPECT_DOUBLE_EQ(scr.SCREEN_CENTER_X, 240);
        EXPECT_DOUBLE_EQ(scr.SCREEN_HEIGHT, c.height);
        EXPECT_DOUBLE_EQ(scr.SCREEN_CENTER_Y, c.centerY);
        // Rounding down can only lose height: 853.33 against 853, and 640 on both sides for 3 : 4.
        EXPECT_GE(scr.SCREEN_HEIGHT, m.contentHeight);
    }
}

TEST(ScreenMetrics, InitFollowsTheSourceAfterAResize) {
    std::ostringstream out;
    plat::ContentMetrics current = metricsFor(768, 1024);
    ScreenMetrics scr{[&current] { return current; }, out};
    scr.init();
    // Turned on its side: 480 * 768 / 1024 = 360, with the centre at 180.
    current = metricsFor(1024, 768);
    scr.init();
    EXPECT_DOUBLE_EQ(scr.SCREEN_HEIGHT, 360);
    EXPECT_DOUBLE_EQ(scr.SCREEN_CENTER_Y, 180);
}

TEST(ScreenMetrics, ReportWritesSixTabSeparatedLines) {
    plat::ContentMetrics m = metricsFor(1080, 1920);
    m.screenOriginX = -12.5;
    std::ostringstream out;
    ScreenMetrics scr{[m] { return m; }, out};
    // The report needs no init before it. Numbers carry at most fourteen significant digits, so
    // 480 / 1080 prints as 0.44444444444444.
    scr.report();
    EXPECT_EQ(out.str(),
              "#KWBN# SCR.PWH\t1080\t1920\n"
              "#KWBN# SCR.CWH\t480\t853\n"
              "#KWBN# SCR.AWH\t480\t853.33333333333\n"
              "#KWBN# SCR.VWH\t480\t853\n"
              "#KWBN# SCR.SXY\t0.44444444444444\t0.44444444444444\n"
              "#KWBN# SCR.OXY\t-12.5\t0\n");
}

}  // namespace

#include "TestEngine.h"
#include "core/Screen.h"

namespace {

TEST(ScreenMetricsOnEngine, MeasuresTheEngineDisplay) {
    TestEngine te;  // 540 x 960 pixels
    ScreenMetrics scr;
    scr.init();
    EXPECT_DOUBLE_EQ(scr.SCREEN_WIDTH, te.engine->display().metrics().actualContentWidth);
    EXPECT_DOUBLE_EQ(scr.SCREEN_HEIGHT, te.engine->display().metrics().actualContentHeight);
    EXPECT_NEAR(scr.SCREEN_HEIGHT, 853.33, 0.01);

    Screen s;
    EXPECT_DOUBLE_EQ(s.width, scr.SCREEN_WIDTH);
    EXPECT_DOUBLE_EQ(s.safe.height, s.height);  // no emulated notch

    // After a resize both hold the new measurements: the content stays
    // 480 x 853, scaled by 1024 / 853, with bars left and right.
    te.engine->display().resize(768, 1024);
    scr.init();
    s.refresh(te.engine->display().metrics());
    EXPECT_NEAR(scr.SCREEN_HEIGHT, 853, 1e-9);
    // 768 pixels at 1024 / 853 pixels per unit are 639.75 units, 159.75 more than the content's
    // 480. Half of that lies on each side, hence minX = -79.875 below.
    EXPECT_NEAR(scr.SCREEN_WIDTH, 639.75, 1e-9);
    EXPECT_NEAR(scr.SCREEN_CENTER_X, 240, 1e-9) << "the centre of the screen as shown";
    EXPECT_NEAR(scr.SCREEN_CENTER_Y, 426.5, 1e-9);
    EXPECT_NEAR(s.height, 853, 1e-9);
    EXPECT_NEAR(s.minX, -79.875, 1e-9);
    EXPECT_NEAR(s.safe.maxY, 853, 1e-9);
}

}  // namespace
