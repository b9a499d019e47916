/*
 * Checks how a screen size in pixels and its insets become a content area 480 units wide, with its
 * scale, origin and safe area. Tables of sizes go through measureContent, which either derives the
 * content height from the screen or takes a size worked out beforehand by uprightContentSizeFor.
 * Zero sizes and oversized insets are covered as well.
 */
#include "platform/ContentArea.h"

#include <gtest/gtest.h>

using namespace plat;

// The insets are listed as top, bottom, left, right in pixels, while the expected safe area is in
// content units.
struct MetricsCase {
    int pw, ph;
    Insets insets;
    double contentH, actualW, actualH, unitsPerPixel, originX;
    double safeX, safeY, safeW, safeH;
};

TEST(ContentArea, MeasuresTheLetterboxedArea) {
    // The content height is cut to a whole number but the actual height is not: 540 x 960 gives
    // 480 * 960 / 540 = 853.33, so 853 and 853.33. In the notch case 132 pixels at 480 / 1080
    // units each move the safe area down by 58.67.
    const MetricsCase cases[] = {
        {540, 960, {}, 853, 480, 853.3333333333, 480.0 / 540, 0, 0, 0, 480, 853.3333333333},
        {768, 1024, {}, 640, 480, 640, 0.625, 0, 0, 0, 480, 640},
        {480, 640, {}, 640, 480, 640, 1, 0, 0, 0, 480, 640},
        {1000, 500, {}, 240, 480, 240, 0.48, 0, 0, 0, 480, 240},
        // A notch at the top and a bar at the bottom, in pixels.
        {1080, 1920, {132, 66, 0, 0}, 853, 480, 853.3333333333, 480.0 / 1080, 0, 0, 58.6666666667, 480,
         853.3333333333 - 58.6666666667 - 29.3333333333},
        {1920, 1080, {0, 0, 90, 45}, 270, 480, 270, 0.25, 0, 22.5, 0, 480 - 22.5 - 11.25, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph));
        ContentMetrics m = measureContent(c.pw, c.ph, c.insets);
        EXPECT_EQ(m.pixelWidth, c.pw);
        EXPECT_EQ(m.pixelHeight, c.ph);
        EXPECT_DOUBLE_EQ(m.contentWidth, 480);
        EXPECT_DOUBLE_EQ(m.contentHeight, c.contentH);
        EXPECT_NEAR(m.actualContentWidth, c.actualW, 1e-6);
        EXPECT_NEAR(m.actualContentHeight, c.actualH, 1e-6);
        EXPECT_NEAR(m.viewableContentWidth, 480, 1e-9);
        EXPECT_NEAR(m.viewableContentHeight, c.contentH, 1e-9);
        EXPECT_NEAR(m.xScale, c.unitsPerPixel, 1e-12);
        EXPECT_NEAR(m.yScale, c.unitsPerPixel, 1e-12);
        EXPECT_NEAR(m.screenOriginX, c.originX, 1e-9);
        // The origin stays at 0 even where the actual height exceeds the content by a third of a
        // unit.
        EXPECT_NEAR(m.screenOriginY, 0, 1e-9);
        EXPECT_NEAR(m.contentCenterX, 240, 1e-9);
        EXPECT_NEAR(m.contentCenterY, c.contentH / 2, 1e-9);
        EXPECT_NEAR(m.safeX, c.safeX, 1e-6);
        EXPECT_NEAR(m.safeY, c.safeY, 1e-6);
        EXPECT_NEAR(m.safeWidth, c.safeW, 1e-6);
        EXPECT_NEAR(m.safeHeight, c.safeH, 1e-6);
    }
}

TEST(ContentArea, DegenerateSizesStayFinite) {
    // A size of zero is measured as one pixel, which keeps the divisions finite.
    ContentMetrics m = measureContent(0, 0, {});
    EXPECT_EQ(m.pixelWidth, 1);
    EXPECT_GE(m.contentHeight, 1);
    EXPECT_GT(m.xScale, 0);
    // Insets larger than the screen leave an empty safe area, not a negative one.
    m = measureContent(100, 100, {200, 200, 0, 0});
    EXPECT_DOUBLE_EQ(m.safeHeight, 0);
}

// A phone page may open sideways: its content keeps the upright shape (480
// wide, as tall as the long side allows) and is letterboxed whole, as after
// a turn; an upright start is unchanged.
TEST(ContentArea, UprightContentForASidewaysStart) {
    // The long side counts as the height whichever way the screen is held: 844 x 390 and 390 x 844
    // both give 480 * 844 / 390 = 1038.77, cut to 1038.
    const struct {
        int pw, ph;
        double contentH;
    } cases[] = {{844, 390, 1038}, {568, 320, 852}, {1688, 780, 1038}, {390, 844, 1038}, {540, 960, 853}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pw) + "x" + std::to_string(c.ph));
        ContentSize size = uprightContentSizeFor(c.pw, c.ph);
        EXPECT_DOUBLE_EQ(size.width, 480);
        EXPECT_DOUBLE_EQ(size.height, c.contentH);
        ContentMetrics m = measureContent(c.pw, c.ph, size, {});
        EXPECT_NEAR(m.viewableContentWidth, 480, 1e-9);
        EXPECT_NEAR(m.viewableContentHeight, c.contentH, 1e-9);
        // Dividing by the scale turns units back into pixels. At 844 x 390 the height decides,
        // with 1038 / 390 = 2.66 units a pixel, so the content covers about 180 x 390 pixels and
        // fits.
        EXPECT_LE(480 / m.xScale, c.pw + 1e-9);
        EXPECT_LE(c.contentH / m.yScale, c.ph + 1e-9);
    }
    EXPECT_DOUBLE_EQ(uprightContentSizeFor(0, 0).height, contentSizeFor(0, 0).height);
}
