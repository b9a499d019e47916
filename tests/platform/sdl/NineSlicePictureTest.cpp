// A framed box drawn from nine slices meets itself without seams or steps:
// a picture of one even, translucent colour framed at fractional places and
// sizes must come out even, on each renderer. A gap between two slices
// shows the black behind, an overlap a brighter line.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/NineSlice.h"
#include "platform/sdl/PinnedRenderer.h"
#include "platform/sdl/SdlDisplay.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

class NineSlicePictureTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vellora-nine-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::create_directories(dir);
        SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32));
        ASSERT_TRUE(s);
        SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 160, 40, 128));
        ASSERT_EQ(IMG_SavePNG(s.get(), (dir / "frame.png").c_str()), 0);
        EngineOptions o;
        o.headless = true;
        o.pixelWidth = 540;  // content 480 x 853: 1.125 pixels a unit, so slices fall between pixels
        o.pixelHeight = 960;
        display = std::make_unique<SdlDisplay>(o, dir.string());
        ASSERT_EQ(display->rendererName(), GetParam());
    }
    void TearDown() override {
        display.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    PinnedRenderer pin{GetParam()};
    fs::path dir;
    std::unique_ptr<SdlDisplay> display;
};

TEST_P(NineSlicePictureTest, SlicesMeetWithoutGapsOrOverlaps) {
    const NineSlice look{"frame.png", 10, 13.3};
    const struct {
        double x, y, w, h;
    } boxes[] = {{120.3, 150.7, 181.9, 97.4}, {300.55, 420.15, 140.35, 233.85}, {200.8, 700.4, 96.7, 61.3}};
    for (const auto& b : boxes) ASSERT_TRUE(newNineSlice(*display, display->stage(), look, b.x, b.y, b.w, b.h));
    for (int i = 0; i < 40; ++i) display->render();  // past the first second, when every size has settled
    const std::vector<unsigned char> frame = display->readFrame();
    ASSERT_EQ(frame.size(), 540u * 960u * 4u);
    const double scale = 540.0 / 480.0;
    for (const auto& b : boxes) {
        // Every pixel at least two inside the box's edge: one colour.
        const int x0 = static_cast<int>(std::ceil((b.x - b.w / 2) * scale)) + 2;
        const int x1 = static_cast<int>(std::floor((b.x + b.w / 2) * scale)) - 2;
        const int y0 = static_cast<int>(std::ceil((b.y - b.h / 2) * scale)) + 2;
        const int y1 = static_cast<int>(std::floor((b.y + b.h / 2) * scale)) - 2;
        int uneven = 0, lo = 255, hi = 0;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const int r = frame[(static_cast<size_t>(y) * 540 + x) * 4];
                lo = std::min(lo, r);
                hi = std::max(hi, r);
                if (std::abs(r - 100) > 2) ++uneven;  // 200 at half strength over black
            }
        }
        EXPECT_EQ(uneven, 0) << "box at " << b.x << "," << b.y << ": red from " << lo << " to " << hi;
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, NineSlicePictureTest, ::testing::Values("software", "opengl", "opengles2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
