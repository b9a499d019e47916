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

namespace {

// A quad turned by a quarter turn is axis-aligned on screen, but its texture
// runs crosswise, so SDL draws it as triangles and it must be cut like any
// other. The first placement used to crash the software renderer at 270
// degrees on a 540 x 960 target; each is drawn at quarter and odd turns, on
// a phone and a tablet target, and a huge photo must cover the whole screen.
TEST(GeometryClipTest, LargeImagesAtQuarterAndOddTurnsDrawOnPhoneAndTablet) {
    struct Placement {
        double w, h, x, y, xScale, yScale;
    };
    const Placement placements[] = {
        {1674.21, 1778.99, 154.463, 719.031, -1, -1},
        {1649.48, 1940.3, 226.081, 239.787, -1, 1},
        {1536, 1536, 470, 20, 1, 1},
        {2048, 1536, 10, 840, 1, -1},
    };
    const double angles[] = {0, 90, 180, 270, -90, 450, 0.5, 89.75, 137, 271};
    for (auto [pw, ph] : {std::pair{540, 960}, std::pair{768, 1024}}) {
        plat::EngineOptions o;
        o.headless = true;
        o.seed = 1;
        o.pixelWidth = pw;
        o.pixelHeight = ph;
        for (const Placement& p : placements) {
            plat::Engine e(o);  // a fresh engine each, as the fault was first met
            auto& d = e.display();
            auto wheel = d.newImageRect(d.stage(), "images/spinner.png", p.w, p.h);
            ASSERT_TRUE(wheel);
            wheel->x = p.x;
            wheel->y = p.y;
            wheel->xScale = p.xScale;
            wheel->yScale = p.yScale;
            for (double alpha : {1.0, 0.15}) {
                wheel->alpha = alpha;
                for (double angle : angles) {
                    wheel->rotation = angle;
                    d.render();
                }
            }
        }
        plat::Engine e(o);
        auto& d = e.display();
        auto photo = d.newImageRect(d.stage(), "images/background.jpg", 2048, 2048);
        ASSERT_TRUE(photo);
        photo->x = d.metrics().contentWidth / 3;
        photo->y = d.metrics().contentHeight / 3;
        for (double angle : angles) {
            photo->rotation = angle;
            photo->xScale = -photo->xScale;
            d.render();
            for (auto [px, py] : {std::pair{1, 1}, {pw - 2, 1}, {1, ph - 2}, {pw - 2, ph - 2}, {pw / 2, ph / 2}}) {
                plat::Color c = d.readPixel(px, py);
                EXPECT_GT(c.r + c.g + c.b, 0.1) << pw << "x" << ph << " angle " << angle << " at " << px << "," << py;
            }
        }
    }
}

}  // namespace
