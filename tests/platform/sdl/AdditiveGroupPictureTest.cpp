// A group of additive images only is drawn by the CPU into one layer added
// onto the target. It looks like the same images drawn one by one as
// triangles: turned, mirrored, tinted, faded, overlapping until they
// saturate, some shrunk to a quarter of their size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../../core/TestEngine.h"
#include "platform/Display.h"

namespace {

struct Frame {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    int at(int x, int y, int c) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};

Frame readFrame(plat::Display& d) {
    d.render();
    return {d.readFrame(), d.metrics().pixelWidth, d.metrics().pixelHeight};
}

// How far pixel (x, y) of a is from the nearest match among b's pixels at
// most one pixel away: the two rasterisers may put an edge a pixel apart.
int distance(const Frame& a, const Frame& b, int x, int y) {
    int best = 255;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int qx = std::clamp(x + dx, 0, b.w - 1), qy = std::clamp(y + dy, 0, b.h - 1);
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.at(x, y, c) - b.at(qx, qy, c)));
            best = std::min(best, worst);
        }
    return best;
}

TEST(AdditiveGroupPictureTest, TheLayerLooksLikeTheImagesDrawnOneByOne) {
    TestEngine te;
    plat::Display& d = te.engine->display();
    auto bg = te.stainedBackground();
    ASSERT_TRUE(bg);
    auto group = d.newGroup(d.stage());
    ASSERT_TRUE(group);
    const char* files[] = {"images/pegglow.png", "images/peg.png", "images/spinner.png"};
    for (int i = 0; i < 12; ++i) {
        auto img = d.newImageRect(*group, files[i % 3], 90, 90);
        ASSERT_TRUE(img);
        img->x = 60 + 31 * i;
        img->y = 150 + 47 * (i % 5);
        img->rotation = 37.0 * i;
        img->xScale = (i % 4 == 0 ? -1 : 1) * (i % 3 == 2 ? 0.25 : 1.0 + 0.2 * (i % 3));
        img->yScale = i % 3 == 2 ? 0.25 : 1.3;
        img->fill = {0.4f + 0.05f * static_cast<float>(i), 0.9f, 0.6f, 1};
        img->alpha = 0.5 + 0.04 * i;
        img->additive = true;
    }
    group->isVisible = false;
    const Frame under = readFrame(d);
    group->isVisible = true;
    const Frame layered = readFrame(d);
    // A rectangle in the group, however small, sends it down the general path.
    auto dot = d.newRect(*group, 0, 0, 1, 1);
    ASSERT_TRUE(dot);
    dot->alpha = 0.01;
    const Frame oneByOne = readFrame(d);

    // Compared where the images are, each way round.
    ASSERT_FALSE(layered.rgba.empty());
    ASSERT_EQ(layered.rgba.size(), oneByOne.rgba.size());
    std::vector<int> diffs;
    for (int y = 0; y < layered.h; ++y)
        for (int x = 0; x < layered.w; ++x) {
            const size_t i = (static_cast<size_t>(y) * layered.w + x) * 4;
            if (std::equal(&layered.rgba[i], &layered.rgba[i] + 3, &under.rgba[i]) &&
                std::equal(&oneByOne.rgba[i], &oneByOne.rgba[i] + 3, &under.rgba[i]))
                continue;
            diffs.push_back(std::max(distance(layered, oneByOne, x, y), distance(oneByOne, layered, x, y)));
        }
    ASSERT_GT(diffs.size(), layered.rgba.size() / 4 / 20) << "the images cover too little to compare";
    std::sort(diffs.begin(), diffs.end());
    double total = 0;
    for (int v : diffs) total += v;
    const double mean = total / static_cast<double>(diffs.size());
    const int p99 = diffs[diffs.size() * 99 / 100];
    SCOPED_TRACE("mean " + std::to_string(mean) + ", 99th percentile " + std::to_string(p99));
    EXPECT_GT(diffs.back(), 0) << "drawn the same way";
    // The shrunk images are read from halved copies, a little smoother.
    EXPECT_LE(mean, 4.0);
    EXPECT_LE(p99, 28);
}

}  // namespace
