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

// Mean, 99th percentile and worst difference of two frames, in levels of 255.
struct Difference {
    double mean = 0, p99 = 0, worst = 0;
};
Difference compare(const std::vector<plat::Color>& a, const std::vector<plat::Color>& b) {
    std::vector<double> diffs;
    double total = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        for (auto [p, q] : {std::pair{a[i].r, b[i].r}, {a[i].g, b[i].g}, {a[i].b, b[i].b}}) {
            diffs.push_back(std::abs(p - q) * 255);
            total += diffs.back();
        }
    }
    std::sort(diffs.begin(), diffs.end());
    if (diffs.empty()) return {};
    return {total / static_cast<double>(diffs.size()), diffs[diffs.size() * 99 / 100], diffs.back()};
}

std::vector<plat::Color> readFrame(plat::Display& d) {
    d.render();
    std::vector<plat::Color> px;
    for (int y = 0; y < d.metrics().pixelHeight; y += 2)
        for (int x = 0; x < d.metrics().pixelWidth; x += 2) px.push_back(d.readPixel(x, y));
    return px;
}

// A large image whose size moves every frame (a scale tween) is drawn as a
// scaled copy; it looks like the exact drawing too.
TEST(ExactCopyPictureTest, AGrowingLargeImageMatchesTheExactDrawing) {
    TestEngine te;
    plat::Display& d = te.engine->display();
    const auto& m = d.metrics();
    auto title = d.newImageRect(d.stage(), "images/title.png", 400, 200);
    ASSERT_TRUE(title);
    title->x = m.contentWidth / 2;
    title->y = 300;
    title->fill = {0.9f, 0.7f, 0.5f, 1};
    title->alpha = 0.8;
    for (int i = 0; i < 10; ++i) {
        title->xScale = title->yScale = 1 + 0.013 * i;
        readFrame(d);
    }
    title->xScale = title->yScale = 1.2;
    const auto copied = readFrame(d);
    title->rotation = 1e-4;
    const auto exact = readFrame(d);
    const Difference diff = compare(copied, exact);
    SCOPED_TRACE("mean " + std::to_string(diff.mean) + ", 99th percentile " + std::to_string(diff.p99));
    EXPECT_LE(diff.mean, 2.0);
    EXPECT_LE(diff.p99, 12.0);
    EXPECT_GT(diff.mean, 0) << "drawn the same way";
}

TEST(ExactCopyPictureTest, CopiesMatchTheExactDrawing) {
    TestEngine te;
    plat::Display& d = te.engine->display();
    auto bg = te.stainedBackground();
    ASSERT_TRUE(bg);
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
        return readFrame(d);
    };
    for (int i = 0; i < 40; ++i) frame(0);  // every size held for more than a second
    const std::vector<plat::Color> copied = frame(0), exact = frame(1e-4);
    const Difference diff = compare(copied, exact);
    SCOPED_TRACE("mean " + std::to_string(diff.mean) + ", 99th percentile " + std::to_string(diff.p99) +
                 ", worst " + std::to_string(diff.worst));
    // Copies sit on whole pixels, the exact drawing does not: edges differ.
    EXPECT_LE(diff.mean, 2.0);
    EXPECT_LE(diff.p99, 12.0);
}

}  // namespace
