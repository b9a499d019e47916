// A turned image shows smooth edges on every renderer: sampled at the
// nearest texel, each pixel along a turned edge is either the image or what
// lies behind it (steps); sampled between texels, the edge passes through
// the shades between. A bar with clear margins, turned, counted over its
// pixels.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/sdl/PinnedRenderer.h"
#include "platform/sdl/SdlDisplay.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

class TurnedImagePictureTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vellora-turned-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::create_directories(dir / "images");
        // 64 x 16: white, with two clear texels all round.
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 64, 16, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(s);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 0));
        SDL_Rect bar{2, 2, 60, 12};
        SDL_FillRect(s.get(), &bar, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        ASSERT_EQ(IMG_SavePNG(s.get(), (dir / "images" / "bar.png").c_str()), 0);
        EngineOptions o;
        o.headless = true;
        o.pixelWidth = 480;
        o.pixelHeight = 960;
        display = std::make_unique<SdlDisplay>(o, dir.string());
        ASSERT_EQ(display->rendererName(), GetParam());
    }
    void TearDown() override {
        display.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Pixels neither black nor white (nor close to either) in the frame.
    int shadesBetween() {
        const std::vector<unsigned char> frame = display->readFrame();
        int between = 0;
        for (size_t i = 0; i < frame.size(); i += 4) between += frame[i] > 40 && frame[i] < 215;
        return between;
    }
    PinnedRenderer pin{GetParam()};
    fs::path dir;
    std::unique_ptr<SdlDisplay> display;
};

TEST_P(TurnedImagePictureTest, ATurnedImageHoldingStillHasSmoothEdges) {
    auto bar = display->newImageRect(display->stage(), "images/bar.png", 256, 64);
    ASSERT_TRUE(bar);
    bar->x = 240.3;
    bar->y = 300.6;
    bar->rotation = 27;
    for (int i = 0; i < 3; ++i) display->render();
    // The bar's rim is about 2 * (256 + 64) pixels long; a smooth rim shades
    // most of its pixels.
    EXPECT_GT(shadesBetween(), 300);
}

TEST_P(TurnedImagePictureTest, AnImageTurningEveryFrameIsDrawnWhereItIs) {
    auto bar = display->newImageRect(display->stage(), "images/bar.png", 256, 64);
    ASSERT_TRUE(bar);
    bar->x = 240;
    bar->y = 480;
    for (int i = 0; i < 10; ++i) {
        bar->rotation = 10 + 8 * i;
        display->render();
    }
    // Turned by 82 degrees about its centre: it stands upright there.
    EXPECT_GT(display->readPixel(240, 480 - 100).r, 0.9f);
    EXPECT_LT(display->readPixel(240 + 100, 480).r, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Renderers, TurnedImagePictureTest, ::testing::Values("software", "opengl", "opengles2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
