/*
 * Builds spinners on the stage of a test engine and checks where their two wheels lie, how they
 * turn and how they are drawn. The ranges are tried on twenty spinners in a row, each destroyed
 * before the next, first at the starting size and then in a widened window. The last test renders
 * the same wheels at reduced and at full resolution and compares the pixels read back. Since
 * update() alone turns the wheels here, both frames show the same angles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../core/TestEngine.h"
#include "game/Spinner.h"
#include "platform/Display.h"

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
            // Only the size of the scale is fixed; a mirrored wheel with -1 passes too.
            EXPECT_DOUBLE_EQ(std::abs(img->xScale), 1);
            EXPECT_DOUBLE_EQ(std::abs(img->yScale), 1);
            EXPECT_DOUBLE_EQ(img->alpha, 0.02);
            EXPECT_GE(img->x, 0.3 * m.contentWidth - 1e-9);
            EXPECT_LE(img->x, 0.7 * m.contentWidth + 1e-9);
        }
        for (int i = 0; i < 10; ++i) s.update();
        // Each update adds the speed once to the starting phase: at a speed of -0.1, ten updates
        // end one degree below it.
        EXPECT_NEAR(w[1].image->rotation, w[1].phase + 10 * w[1].speed, 1e-9);
        s.destroy();
        EXPECT_FALSE(w[0].image);
        // A second destroy must do no harm, and the stage must be empty once all runs are over.
        s.destroy();
    }
    EXPECT_EQ(stage.numChildren(), 0);
}

// In a window wider than the content (900 x 600 after a start at 540 x 960)
// the screen runs from x = -399.75 to 879.75: the wheels stay over it.
TEST(SpinnerTest, WheelsSitOverTheScreenOfAWideWindow) {
    TestEngine te;
    // The resize comes before the spinner is built, because the positions are read straight after
    // construction, with no update between.
    te.engine->display().resize(900, 600);
    for (int run = 0; run < 20; ++run) {
        Spinner s(te.engine->display().stage(), 0.02);
        for (const auto& wheel : s.wheels()) {
            // The width is 879.75 + 399.75 = 1279.5, so the centres may lie from -15.9 to 495.9.
            EXPECT_GE(wheel.image->x, -399.75 + 0.3 * 1279.5 - 1e-9);
            EXPECT_LE(wheel.image->x, -399.75 + 0.7 * 1279.5 + 1e-9);
        }
        s.destroy();
    }
}

}  // namespace

namespace {

// The backdrop drawn at a reduced resolution and scaled up looks like the
// same wheels drawn at full resolution: every pixel of the frame (over the
// tinted background, at the title's alpha and at play's) within a few
// levels, at the same angles.
TEST(SpinnerTest, ReducedBackdropMatchesTheFullResolutionDrawing) {
    TestEngine te;
    plat::Display& d = te.engine->display();
    const auto& m = d.metrics();
    ASSERT_TRUE(te.stainedBackground());
    const char* shots = std::getenv("VELLORA_BACKDROP_SHOTS");  // a folder: keep the two frames
    for (double alpha : {0.15, 0.02}) {
        Spinner s(d.stage(), alpha);
        ASSERT_NE(s.layer(), nullptr);
        EXPECT_LT(s.layer()->drawResolution, 1);
        for (int i = 0; i < 200; ++i) s.update();
        // Draws the current state at the given resolution and samples every third pixel both ways,
        // about a ninth of the frame.
        auto frame = [&](double resolution) {
            s.layer()->drawResolution = resolution;
            d.render();
            std::vector<plat::Color> px;
            for (int y = 0; y < m.pixelHeight; y += 3)
                for (int x = 0; x < m.pixelWidth; x += 3) px.push_back(d.readPixel(x, y));
            if (shots) {
                // to_string gives "0.150000", and its first four characters name the file: 0.15 or
                // 0.02.
                d.saveScreen(std::string(shots) + "/backdrop-" + std::to_string(alpha).substr(0, 4) +
                             (resolution < 1 ? "-reduced.png" : "-full.png"));
            }
            return px;
        };
        const double reduced = Spinner::DRAW_RESOLUTION;
        std::vector<plat::Color> a = frame(reduced), b = frame(1);
        ASSERT_EQ(a.size(), b.size());
        std::vector<double> diffs;
        double total = 0, lit = 0;
        for (size_t i = 0; i < a.size(); ++i) {
            for (auto [p, q] : {std::pair{a[i].r, b[i].r}, {a[i].g, b[i].g}, {a[i].b, b[i].b}}) {
                // Channels run from 0 to 1, so the difference is scaled to 255 levels.
                diffs.push_back(std::abs(p - q) * 255);
                total += diffs.back();
            }
            lit += a[i].r + a[i].g + a[i].b;
        }
        std::sort(diffs.begin(), diffs.end());
        const double mean = total / static_cast<double>(diffs.size());
        // Needs the sorted list: of 1000 differences this takes index 990, leaving the few largest
        // to the looser limit on the worst.
        const double p99 = diffs[diffs.size() * 99 / 100];
        SCOPED_TRACE("alpha " + std::to_string(alpha) + ": mean " + std::to_string(mean) + ", 99th percentile " +
                     std::to_string(p99) + ", worst " + std::to_string(diffs.back()));
        EXPECT_LE(mean, 2.0);
        EXPECT_LE(p99, 6.0);
        EXPECT_LE(diffs.back(), 32.0);
        // Two black frames would match perfectly, so the channel sum must average more than 0.1 a
        // sampled pixel.
        EXPECT_GT(lit, 0.1 * static_cast<double>(a.size()));  // the frame is not black
        s.destroy();
    }
}

}  // namespace
