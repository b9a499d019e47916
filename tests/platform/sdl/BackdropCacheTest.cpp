// The still background kept as a picture: frames drawn through it match
// frames drawn whole, and any change to what it holds shows at once.
#include "platform/sdl/SdlDisplay.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// Renders one scene on two headless displays, one with the backdrop cache and one without, and
// requires their frames to be equal. SetUp writes the scene's images to a temporary directory that
// both displays load from, so each test calls start() before frame() or cache(), which dereference
// the displays. Every frame() turns the wheel by the same step on both sides, so any difference in
// the pixels comes from the cache. The cache's own counters then show whether the picture was
// really in use, since equal frames alone would also pass if it never was.
class BackdropCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("vellora-backdrop-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "images");
        png("wood.png", 60, 80, [](int x, int y) { return SDL_Color{Uint8(x * 4), Uint8(y * 3), 90, 255}; });
        png("oak.png", 60, 80, [](int x, int y) { return SDL_Color{90, Uint8(x * 4), Uint8(y * 3), 255}; });
        // Coordinates run from 0 to 63, so x ^ y is at most 63 and the alpha at most 252, which
        // fits a byte without wrapping.
        png("wheel.png", 64, 64, [](int x, int y) { return SDL_Color{255, 255, 255, Uint8((x ^ y) * 4)}; });
    }
    void TearDown() override {
        cachedScene_ = {};
        wholeScene_ = {};
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void png(const std::string& name, int w, int h, const std::function<SDL_Color(int, int)>& colour) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const SDL_Color c = colour(x, y);
                // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond 4 * w.
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        ASSERT_EQ(IMG_SavePNG(s, (dir_ / "images" / name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    // The same scene on two displays, one keeping its background as a
    // picture: a tinted wood background and a dark band in a group, a wheel
    // turning above them, a caption on top.
    struct Scene {
        std::unique_ptr<SdlDisplay> display;
        Ref<Group> back;
        Ref<Image> wood, wheel;
        Ref<Rect> band;
    };
    Scene build(bool cache) {
        EngineOptions o;
        o.headless = true;
        o.pixelWidth = 120;
        o.pixelHeight = 160;
        // The one option that differs between the two displays.
        o.cacheBackdrop = cache;
        Scene s;
        s.display = std::make_unique<SdlDisplay>(o, dir_.string());
        Group& stage = s.display->stage();
        s.back = s.display->newGroup(stage);
        s.wood = s.display->newImageRect(*s.back, "images/wood.png", 480, 640);
        s.wood->x = 240, s.wood->y = 320;
        s.wood->fill = {0.96f, 0.85f, 0.6f, 1};
        s.band = s.display->newRect(*s.back, 240, 500, 480, 60);
        s.band->fill = {0.2f, 0.1f, 0, 0.5f};
        s.wheel = s.display->newImageRect(stage, "images/wheel.png", 900, 900);
        // Spans -250 to 650 across and -150 to 750 down, so the moving wheel overlaps the whole
        // background in every frame.
        s.wheel->x = 200, s.wheel->y = 300;
        s.wheel->alpha = 0.15;
        s.display->newText(stage, {.text = "PLAY", .x = 240, .y = 100, .font = "", .fontSize = 40});
        return s;
    }
    void start() {
        cachedScene_ = build(true);
        wholeScene_ = build(false);
        ASSERT_NE(cachedScene_.display->backdropCache(), nullptr);
        ASSERT_EQ(wholeScene_.display->backdropCache(), nullptr);
    }
    // One frame on both: the wheel turns, then `change` is applied to each.
    void frame(const std::function<void(Scene&)>& change = {}) {
        for (Scene* s : {&cachedScene_, &wholeScene_}) {
            s->wheel->rotation += 0.1;
            // Applied before render(), so the change has to show in this very frame.
            if (change) change(*s);
            s->display->render();
        }
    }
    const BackdropCache& cache() const { return *cachedScene_.display->backdropCache(); }
    void expectSameFrames(const std::string& what) {
        // An exact comparison with no tolerance; EXPECT_TRUE keeps a failure from printing both
        // pixel buffers.
        EXPECT_TRUE(cachedScene_.display->readFrame() == wholeScene_.display->readFrame()) << what;
    }

    fs::path dir_;
    Scene cachedScene_, wholeScene_;
};

}  // namespace

TEST_F(BackdropCacheTest, KeepsTheStillBackgroundAndDrawsTheSameFrames) {
    start();
    for (int i = 1; i <= 45; ++i) {
        frame();
        expectSameFrames("frame " + std::to_string(i));
        // A second of stillness first; then the group, the wood and the band
        // come from the picture, made once, while the wheel keeps turning.
        if (i <= 30 || i >= 33) {
            // Frames 31 and 32 are left unchecked, so the switch to the picture may fall on
            // either, but it must be done by frame 33.
            EXPECT_EQ(cache().cachedObjects(), i <= 30 ? 0 : 3) << "frame " << i;
        }
    }
    // A second rebuild would mean that the turning wheel, which is outside the picture, had
    // invalidated it.
    EXPECT_EQ(cache().rebuilds(), 1);
    EXPECT_LT(cachedScene_.display->lastDrawCalls(), wholeScene_.display->lastDrawCalls());
}

TEST_F(BackdropCacheTest, AChangeToTheBackgroundShowsInTheNextFrame) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"tint", [](Scene& s) { s.wood->fill = {1, 1, 1, 1}; }},
        {"moved by a unit", [](Scene& s) { s.wood->x += 1; }},
        {"turned", [](Scene& s) { s.wood->rotation = 0.5; }},
        {"hidden", [](Scene& s) { s.band->isVisible = false; }},
        {"alpha", [](Scene& s) { s.band->alpha = 0.6; }},
        {"another part of its image", [](Scene& s) { s.wood->srcX = 10, s.wood->srcY = 10, s.wood->srcW = 30, s.wood->srcH = 40; }},
        {"another image", [](Scene& s) { s.wood->texture = s.display->loadTexture("images/oak.png"); }},
        {"its group moved", [](Scene& s) { s.back->y -= 2; }},
        {"its group faded", [](Scene& s) { s.back->alpha = 0.9; }},
        {"removed", [](Scene& s) { s.band->removeSelf(); }},
        {"something new under it", [](Scene& s) { s.display->newRect(*s.back, 100, 100, 50, 50)->toBack(); }},
    };
    for (const Case& c : cases) {
        // Fresh scenes for each case, so changes do not pile up.
        start();
        // 35 frames is past frame 33, by which the first test requires the picture to be in use.
        for (int i = 0; i < 35; ++i) frame();
        ASSERT_EQ(cache().cachedObjects(), 3) << c.what;
        frame(c.change);
        expectSameFrames(c.what);
        EXPECT_EQ(cache().cachedObjects(), 0) << c.what << ": drawn whole";
        // Long enough for a new picture to be made from the changed scene. The count is not
        // checked, as removing or adding an object alters it from 3.
        for (int i = 0; i < 35; ++i) frame();
        expectSameFrames(std::string(c.what) + ", a second later");
    }
}

TEST_F(BackdropCacheTest, AResizedWindowIsDrawnAtItsNewScale) {
    start();
    for (int i = 0; i < 35; ++i) frame();
    ASSERT_GT(cache().cachedObjects(), 0);
    // From 120 x 160 to 150 x 200 is 1.25 times in both directions, so a picture made at the old
    // scale no longer fits.
    frame([](Scene& s) { s.display->resize(150, 200); });
    expectSameFrames("after the resize");
    EXPECT_EQ(cache().cachedObjects(), 0);
}
