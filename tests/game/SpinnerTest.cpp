#include <gtest/gtest.h>

#include "../core/TestEngine.h"
#include "game/Spinner.h"

namespace {

TEST(SpinnerTest, TwoWheelsInTheirRangesTurningOppositeWays) {
    TestEngine te;
    auto& stage = te.engine->display().stage();
    const auto& m = te.engine->display().metrics();
    for (int run = 0; run < 20; ++run) {
        Spinner s(stage, 0.02);
        const auto& w = s.wheels();
        EXPECT_GT(w[0].speed, 0);
        EXPECT_LT(w[1].speed, 0);
        for (const auto& wheel : w) {
            auto* img = wheel.image.get();
            ASSERT_NE(img, nullptr);
            EXPECT_GE(img->w, 1536);
            EXPECT_LE(img->w, 2048);
            EXPECT_DOUBLE_EQ(img->w, img->h);
            EXPECT_GE(std::abs(wheel.speed), 0.05);
            EXPECT_LE(std::abs(wheel.speed), 0.15);
            EXPECT_DOUBLE_EQ(std::abs(img->xScale), 1);
            EXPECT_DOUBLE_EQ(std::abs(img->yScale), 1);
            EXPECT_DOUBLE_EQ(img->alpha, 0.02);
            EXPECT_GE(img->x, 0.3 * m.contentWidth - 1e-9);
            EXPECT_LE(img->x, 0.7 * m.contentWidth + 1e-9);
        }
        for (int i = 0; i < 10; ++i) s.update();
        EXPECT_NEAR(w[1].image->rotation, w[1].phase + 10 * w[1].speed, 1e-9);
        s.destroy();
        EXPECT_FALSE(w[0].image);
        s.destroy();
    }
    EXPECT_EQ(stage.numChildren(), 0);
}

// In a window wider than the content (900 x 600 after a start at 540 x 960)
// the screen runs from x = -399.75 to 879.75: the wheels stay over it.
TEST(SpinnerTest, WheelsSitOverTheScreenOfAWideWindow) {
    TestEngine te;
    te.engine->display().resize(900, 600);
    for (int run = 0; run < 20; ++run) {
        Spinner s(te.engine->display().stage(), 0.02);
        for (const auto& wheel : s.wheels()) {
            EXPECT_GE(wheel.image->x, -399.75 + 0.3 * 1279.5 - 1e-9);
            EXPECT_LE(wheel.image->x, -399.75 + 0.7 * 1279.5 + 1e-9);
        }
        s.destroy();
    }
}

}  // namespace
