// Texture memory in use, as the debug overlay shows it: four bytes a pixel
// of every live texture, text rasters included.
#include <gtest/gtest.h>

#include "platform/EngineFixture.h"

using TextureMemoryTest = EngineFixture;

TEST_F(TextureMemoryTest, CountsLiveTexturesAndForgetsRemovedOnes) {
    const double before = display().textureMemoryBytes();
    auto texture = display().loadTexture("images/peg.png");
    ASSERT_TRUE(texture);
    const double w = display().textureWidth(*texture), h = display().textureHeight(*texture);
    EXPECT_DOUBLE_EQ(display().textureMemoryBytes() - before, 4 * w * h);

    const double withImage = display().textureMemoryBytes();
    plat::TextOptions options;
    options.text = "MEM: 12345k / 678k";
    options.fontSize = 10;
    auto text = display().newText(display().stage(), options);
    ASSERT_TRUE(text);
    display().render();  // rasterised when first drawn
    const double withText = display().textureMemoryBytes();
    EXPECT_GT(withText, withImage);
    // The raster stays cached for the next text that shows the same, which
    // shares it rather than holding a second copy.
    text->removeSelf();
    auto again = display().newText(display().stage(), options);
    ASSERT_TRUE(again);
    display().render();
    EXPECT_DOUBLE_EQ(display().textureMemoryBytes(), withText);
}
