// Huge rotated images cut to a tablet-sized target: the software rasteriser
// used to read far outside the texture for the large cut triangles.
#include <gtest/gtest.h>

#include "core/TestEngine.h"
#include "platform/Display.h"
#include "platform/Random.h"

TEST(LargeTriangleTest, HugeRotatedImagesDrawOnATabletTarget) {
    TestEngine te;
    plat::Display& d = te.engine->display();
    d.resize(768, 1024);
    plat::Random& r = te.engine->random();
    for (int i = 0; i < 200; ++i) {
        auto img = d.newImageRect(d.stage(), "images/spinner.png", 1536 + 512 * r.real(), 1536 + 512 * r.real());
        ASSERT_TRUE(img);
        img->x = 480 * r.real();
        img->y = 640 * r.real();
        img->xScale = r.real() < 0.5 ? -1 : 1;
        img->yScale = r.real() < 0.5 ? -1 : 1;
        img->rotation = 360 * r.real();
        img->alpha = 0.5;
        te.engine->step();
        img->removeSelf();
    }
}
