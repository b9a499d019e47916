// Upright images drawn from their exact-size copies (tint baked in, opaque
// ones without an alpha channel) look like the same images drawn exactly as
// textured triangles: a tinted background, and tinted translucent pegs both
// blended and added, compared pixel by pixel once every copy is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../../core/TestEngine.h"
#include "platform/Display.h"

namespace {

TEST(ExactCopyPictureTest, CopiesMatchTheExactDrawing) {
    TestEngine te;
    plat::Display& d = te.engine->display();
    const auto& m = d.metrics();
    auto bg = d.newImageRect(d.stage(), "images/background.jpg", m.contentWidth, m.contentHeight);
    ASSERT_TRUE(bg);
    bg->x = m.contentWidth / 2;
    bg->y = m.contentHeight / 2;
    bg->fill = {0.96f, 0.85f, 0.6f, 1};
    std::vector<plat::Ref<plat::Image>> images{bg};
    for (int i = 0; i < 4; ++i) {
        auto peg = d.newImageRect(d.stage(), "images/peg.png", 37, 37);
        ASSERT_TRUE(peg);
        peg->x = 60 + 90 * i;
        peg->y = 200 + 70 * i;
        peg->xScale = peg->yScale = 1.7;
        peg->fill = {0.5f, 0.8f, 0.3f, 1};
        peg->alpha = 0.6;
        peg->additive = i % 2 == 1;
        images.push_back(peg);
    }
    // A turn too small to move a pixel still makes the quads non-upright,
    // which draws them as triangles: the exact drawing.
    auto frame = [&](double rotation) {
        for (auto& img : images) img->rotation = rotation;
        d.render();
        std::vector<plat::Color> px;
        for (int y = 0; y < m.pixelHeight; y += 2)
            for (int x = 0; x < m.pixelWidth; x += 2) px.push_back(d.readPixel(x, y));
        return px;
    };
    for (int i = 0; i < 40; ++i) frame(0);  // every size held for more than a second
    const std::vector<plat::Color> copied = frame(0), exact = frame(1e-4);
    ASSERT_EQ(copied.size(), exact.size());
    std::vector<double> diffs;
    double total = 0;
    for (size_t i = 0; i < copied.size(); ++i) {
        for (auto [p, q] : {std::pair{copied[i].r, exact[i].r}, {copied[i].g, exact[i].g}, {copied[i].b, exact[i].b}}) {
            diffs.push_back(std::abs(p - q) * 255);
            total += diffs.back();
        }
    }
    std::sort(diffs.begin(), diffs.end());
    const double mean = total / static_cast<double>(diffs.size());
    SCOPED_TRACE("mean " + std::to_string(mean) + ", 99th percentile " +
                 std::to_string(diffs[diffs.size() * 99 / 100]) + ", worst " + std::to_string(diffs.back()));
    // Copies sit on whole pixels, the exact drawing does not: edges differ.
    EXPECT_LE(mean, 2.0);
    EXPECT_LE(diffs[diffs.size() * 99 / 100], 12.0);
}

}  // namespace
