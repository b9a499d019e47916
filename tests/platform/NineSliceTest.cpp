// A box drawn from nine slices of one picture: the slices tile the box
// exactly, the corners keep their size and shrink only to fit a small box.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"
#include "platform/NineSlice.h"

using namespace plat;

class NineSliceTest : public EngineFixture {};

TEST_F(NineSliceTest, SlicesTileTheBoxWithCornersAtTheirSize) {
    // images/panel.png is 128 x 128; its corner slices are 32 pixels, shown 16 units.
    const struct {
        double w, h, cornerW, cornerH;
        size_t pieces;
    } cases[] = {
        {240, 460, 16, 16, 9},  // a dialog
        {200, 30, 16, 15, 6},   // a strip lower than two corners: no middle row
        {20, 20, 10, 10, 4},    // only corners fit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Ref<Group> box = newNineSlice(display(), display().stage(), {"images/panel.png", 32, 16}, 100, 200, c.w, c.h);
        ASSERT_TRUE(box);
        ASSERT_EQ(box->children().size(), c.pieces);
        double area = 0;
        for (const auto& kid : box->children()) {
            const Bounds b = kid->contentBounds();
            EXPECT_GE(b.xMin, 100 - c.w / 2 - 1e-9);
            EXPECT_LE(b.xMax, 100 + c.w / 2 + 1e-9);
            EXPECT_GE(b.yMin, 200 - c.h / 2 - 1e-9);
            EXPECT_LE(b.yMax, 200 + c.h / 2 + 1e-9);
            area += b.width() * b.height();
        }
        EXPECT_NEAR(area, c.w * c.h, 1e-6) << "no gap and no overlap";
        const auto& corner = static_cast<const Image&>(*box->children().front());
        EXPECT_EQ(corner.srcX, 0);
        EXPECT_EQ(corner.srcW, 32);
        EXPECT_EQ(corner.srcH, 32);
        EXPECT_DOUBLE_EQ(corner.w, c.cornerW);
        EXPECT_DOUBLE_EQ(corner.h, c.cornerH);
        const auto& last = static_cast<const Image&>(*box->children().back());
        EXPECT_EQ(last.srcX, 128 - 32);
        EXPECT_EQ(last.srcY, 128 - 32);
        box->removeSelf();
    }
}

TEST_F(NineSliceTest, AMissingPictureLeavesNothing) {
    const size_t before = display().stage().children().size();
    EXPECT_FALSE(newNineSlice(display(), display().stage(), {"images/no-such-panel.png", 32, 16}, 0, 0, 100, 100));
    EXPECT_EQ(display().stage().children().size(), before);
}
