// Geometry reaching far off the target is cut to it before drawing: SDL's
// software renderer crashes on big rotated or mirrored textured triangles
// otherwise, and the cut must still cover every pixel the image covers.
#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace {

TEST(GeometryClipTest, HugeRotatedAndMirroredImagesDrawAndCoverTheScreen) {
    plat::EngineOptions o;
    o.headless = true;
    o.pixelWidth = 480;
    o.pixelHeight = 853;
    o.seed = 1;
    plat::Engine e(o);
    auto& d = e.display();
    auto img = d.newImageRect(d.stage(), "images/background.jpg", 2000, 2000);
    ASSERT_TRUE(img);
    img->x = 240;
    img->y = 426;
    const double cases[][3] = {{30, -1, 1}, {137, 1, -1}, {0, -1, -1}, {271, 1, 1}};
    for (const auto& c : cases) {
        img->rotation = c[0];
        img->xScale = c[1];
        img->yScale = c[2];
        d.render();
        for (auto [px, py] : {std::pair{1, 1}, {478, 1}, {1, 851}, {478, 851}, {240, 426}}) {
            plat::Color p = d.readPixel(px, py);
            EXPECT_GT(p.r + p.g + p.b, 0.1) << "rotation " << c[0] << " at " << px << "," << py;
        }
    }
}

}  // namespace
