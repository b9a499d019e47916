// Every way of reading the screen back, on each renderer the game draws
// with: a picture whose four quarters differ in place and in channel order
// is drawn, read, and compared, so a reading that comes back upside down,
// mirrored or with red and blue swapped fails; each way reads the target once.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "platform/sdl/PinnedRenderer.h"
#include "platform/sdl/SdlDisplay.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
};

// Quarters in distinct colours: no flip, turn or channel swap maps the
// picture onto itself.
constexpr Rgb kTopLeft{230, 20, 10}, kTopRight{20, 200, 40}, kBottomLeft{10, 30, 220}, kBottomRight{240, 220, 30};

class ReadbackTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vellora-readback-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::create_directories(dir);
        EngineOptions o;
        o.headless = true;
        o.pixelWidth = 240;  // content 480 x 960: half a pixel a unit
        o.pixelHeight = 480;
        display = std::make_unique<SdlDisplay>(o, dir.string());
        ASSERT_EQ(display->rendererName(), GetParam()) << "this renderer is not there (scripts/setup.sh installs it)";
        quarter(120, 240, kTopLeft);
        quarter(360, 240, kTopRight);
        quarter(120, 720, kBottomLeft);
        quarter(360, 720, kBottomRight);
        display->render();
    }
    void TearDown() override {
        display.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void quarter(double x, double y, Rgb c) {
        auto r = display->newRect(display->stage(), x, y, 240, 480);
        r->fill = {c.r / 255.f, c.g / 255.f, c.b / 255.f, 1};
    }
    // The four quarters' centres of a w x h picture, read by px.
    template <class Px>
    void expectQuarters(int w, int h, Px px, int tolerance) {
        const struct {
            int x, y;
            Rgb want;
        } cases[] = {{w / 4, h / 4, kTopLeft},
                     {3 * w / 4, h / 4, kTopRight},
                     {w / 4, 3 * h / 4, kBottomLeft},
                     {3 * w / 4, 3 * h / 4, kBottomRight}};
        for (const auto& c : cases) {
            const Rgb got = px(c.x, c.y);
            SCOPED_TRACE("at " + std::to_string(c.x) + "," + std::to_string(c.y));
            EXPECT_NEAR(got.r, c.want.r, tolerance);
            EXPECT_NEAR(got.g, c.want.g, tolerance);
            EXPECT_NEAR(got.b, c.want.b, tolerance);
        }
    }
    void expectFile(const std::string& file, int w, int h, int tolerance) {
        SurfacePtr loaded(IMG_Load(file.c_str()));
        ASSERT_TRUE(loaded) << file;
        EXPECT_EQ(loaded->w, w);
        EXPECT_EQ(loaded->h, h);
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
        ASSERT_TRUE(rgba);
        expectQuarters(w, h, [&](int x, int y) {
            const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + 4 * x;
            return Rgb{p[0], p[1], p[2]};
        }, tolerance);
    }

    PinnedRenderer pin{GetParam()};
    fs::path dir;
    std::unique_ptr<SdlDisplay> display;
};

TEST_P(ReadbackTest, PixelsAndFramesComeBackUprightInTheirColours) {
    expectQuarters(240, 480, [&](int x, int y) {
        const Color c = display->readPixel(x, y);
        return Rgb{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                   static_cast<int>(std::lround(c.b * 255))};
    }, 0);
    const int before = display->readbacks();
    const std::vector<unsigned char> frame = display->readFrame();
    EXPECT_EQ(display->readbacks(), before + 1);
    ASSERT_EQ(frame.size(), 240u * 480u * 4u);
    expectQuarters(240, 480, [&](int x, int y) {
        const unsigned char* p = &frame[(static_cast<size_t>(y) * 240 + x) * 4];
        return Rgb{p[0], p[1], p[2]};
    }, 0);
}

TEST_P(ReadbackTest, TheSavedScreenIsUprightInItsColoursAndReadOnce) {
    const int before = display->readbacks();
    const std::string png = (dir / "screen.png").string();
    ASSERT_TRUE(display->saveScreen(png));
    EXPECT_EQ(display->readbacks(), before + 1);
    expectFile(png, 240, 480, 0);
    const std::string jpg = (dir / "screen.jpg").string();
    ASSERT_TRUE(display->saveScreen(jpg, 95));
    expectFile(jpg, 240, 480, 12);
}

// The game-over thumbnail and a script's screenshot: the screen captured
// into an image, then saved at its size in content units.
TEST_P(ReadbackTest, ACapturedScreenSavedAtItsContentSizeIsReadOnce) {
    const int before = display->readbacks();
    auto shot = display->captureScreen(display->stage());
    ASSERT_TRUE(shot);
    const std::string png = (dir / "capture.png").string();
    ASSERT_TRUE(display->save(*shot, png, 70));
    EXPECT_EQ(display->readbacks(), before + 1);
    expectFile(png, 480, 960, 2);
    // Shown on the screen, it covers it as the picture did.
    display->render();
    expectQuarters(240, 480, [&](int x, int y) {
        const Color c = display->readPixel(x, y);
        return Rgb{static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                   static_cast<int>(std::lround(c.b * 255))};
    }, 2);
}

// A group drawn at reduced resolution goes through an offscreen target and
// back: it must land where it would have at full resolution.
TEST_P(ReadbackTest, AReducedGroupLandsUprightInItsColours) {
    auto g = display->newGroup(display->stage());
    g->drawResolution = 0.5;
    auto bar = display->newRect(*g, 240, 120, 480, 240);
    bar->fill = {1, 1, 1, 1};
    display->render();
    const Color top = display->readPixel(120, 60);
    const Color bottom = display->readPixel(60, 420);
    EXPECT_GT(top.g, 0.95f);
    EXPECT_GT(top.b, 0.95f);
    EXPECT_NEAR(bottom.r, kBottomLeft.r / 255.f, 0.02f);
    EXPECT_NEAR(bottom.b, kBottomLeft.b / 255.f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Renderers, ReadbackTest, ::testing::Values("software", "opengl", "opengles2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
