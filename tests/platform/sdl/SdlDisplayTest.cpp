// The SDL display drawn headless: real pixels read back from the offscreen target.
#include "platform/sdl/SdlDisplay.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace plat;
namespace fs = std::filesystem;

namespace {

// A scratch asset directory with PNG fixtures drawn here, removed afterwards.
class ScratchDir {
public:
    // The process id keeps test processes running at the same time apart, and the counter keeps
    // several directories within one process apart. The images folder is made here because png()
    // writes straight into it.
    ScratchDir() {
        path_ = fs::temp_directory_path() /
                ("vellora-display-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        fs::create_directories(path_ / "images");
    }
    ~ScratchDir() {
        // With an error code remove_all reports a failure instead of throwing, and an exception
        // leaving a destructor would end the whole test run.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string str() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

    // Writes a PNG whose pixel (x, y) is colour(x, y) as RGBA bytes.
    void png(const std::string& name, int w, int h, const std::function<SDL_Color(int, int)>& colour) const {
        // RGBA32 names the order of the bytes in memory on any machine, which is why the four
        // bytes below can be written as r, g, b, a without shifting.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            // Rows are found by the pitch, since SDL may pad a row beyond 4 * w bytes.
            auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < w; ++x) {
                SDL_Color c = colour(x, y);
                Uint8* p = row + 4 * x;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        ASSERT_EQ(IMG_SavePNG(s, file(name).c_str()), 0);
        SDL_FreeSurface(s);
    }

private:
    // A static inside a function gives all scratch directories one count without a separate
    // definition outside the class.
    static int& counter() {
        static int n = 0;
        return n;
    }
    fs::path path_;
};

// The size is in device pixels. The content stays 480 units wide, so 480 pixels across give one
// pixel a unit and 540 give 1.125.
EngineOptions headless(int pw, int ph) {
    EngineOptions o;
    o.headless = true;
    o.pixelWidth = pw;
    o.pixelHeight = ph;
    return o;
}

struct Rgb {
    int r, g, b;
};

// Rounds to the nearest level instead of cutting off: a half-strength channel, 0.5 * 255 = 127.5,
// becomes 128.
Rgb rgb(const Color& c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// The caller passes in its own position, because a failure inside this helper would otherwise
// point here and not at the check that failed. The default tolerance leaves room for the rounding
// in blending.
void expectRgbAt(int line, const Color& got, int r, int g, int b, int tolerance = 3) {
    SCOPED_TRACE("checked at line " + std::to_string(line));
    Rgb c = rgb(got);
    EXPECT_NEAR(c.r, r, tolerance);
    EXPECT_NEAR(c.g, g, tolerance);
    EXPECT_NEAR(c.b, b, tolerance);
}

// A macro, so that __LINE__ is taken where the check stands. The variable arguments let the
// optional tolerance through.
#define expectRgb(...) expectRgbAt(__LINE__, __VA_ARGS__)

// A little over 25 levels summed over the three channels: enough to pass over near-black, low
// enough to count the soft edges of glyphs.
bool lit(const Color& c) { return c.r + c.g + c.b > 0.1f; }

class SdlDisplayTest : public ::testing::Test {
protected:
    // 480 x 640 pixels: one pixel per content unit.
    void SetUp() override { display = std::make_unique<SdlDisplay>(headless(480, 640), dir.str()); }
    // x and y are the centre, as the default anchor has it: a 40 unit square at 50 covers 30 to
    // 70.
    Ref<Rect> rect(Group& parent, double x, double y, double w, double h, Color c) {
        auto r = display->newRect(parent, x, y, w, h);
        r->fill = c;
        return r;
    }
    Ref<Text> text(const std::string& s, double size, double x = 240, double y = 100) {
        TextOptions opts;
        opts.text = s;
        opts.fontSize = size;
        opts.x = x;
        opts.y = y;
        return display->newText(display->stage(), opts);
    }
    // Declared before the display so that it is destroyed after it: the files outlast the display
    // that loads them.
    ScratchDir dir;
    std::unique_ptr<SdlDisplay> display;
};

}  // namespace

TEST_F(SdlDisplayTest, FillTintAlphaAndAdditiveBlending) {
    Group& stage = display->stage();
    rect(stage, 50, 50, 40, 40, {1, 0, 0, 1});
    // Group alpha multiplies into the child's: 0.5 x 0.5 of white over black.
    auto g = display->newGroup(stage);
    // Set before the child exists; the alphas are combined when drawing, so the order of these
    // calls does not matter.
    g->alpha = 0.5;
    auto half = rect(*g, 150, 50, 40, 40, {1, 1, 1, 1});
    half->alpha = 0.5;
    // Additive green over red gives yellow; plain green over red stays green.
    rect(stage, 250, 50, 40, 40, {1, 0, 0, 1});
    // Drawn after the red square because it was added later. Red plus green is (1, 1, 0), whereas
    // the plain pair further right simply covers.
    rect(stage, 250, 50, 40, 40, {0, 1, 0, 1})->additive = true;
    rect(stage, 350, 50, 40, 40, {1, 0, 0, 1});
    rect(stage, 350, 50, 40, 40, {0, 1, 0, 1});
    // A tinted image at half alpha.
    dir.png("images/white.png", 8, 8, [](int, int) { return SDL_Color{255, 255, 255, 255}; });
    auto img = display->newImageRect(stage, "images/white.png", 40, 40);
    ASSERT_TRUE(img);
    img->x = 50;
    img->y = 150;
    img->fill = {0, 1, 1, 1};
    img->alpha = 0.5;
    // Hidden objects are not drawn.
    rect(stage, 150, 150, 40, 40, {1, 1, 1, 1})->isVisible = false;

    display->render();
    expectRgb(display->readPixel(50, 50), 255, 0, 0);
    // Between the first square, which ends at 70, and the second, which starts at 130.
    expectRgb(display->readPixel(100, 50), 0, 0, 0);
    // 0.5 * 0.5 * 255 = 63.75, rounded to 64.
    expectRgb(display->readPixel(150, 50), 64, 64, 64);
    expectRgb(display->readPixel(250, 50), 255, 255, 0);
    expectRgb(display->readPixel(350, 50), 0, 255, 0);
    // White times the tint (0, 1, 1) is cyan, and half of it over black leaves 0, 128, 128.
    expectRgb(display->readPixel(50, 150), 0, 128, 128);
    expectRgb(display->readPixel(150, 150), 0, 0, 0);
    expectRgb(display->readPixel(-1, 0), 0, 0, 0);  // off the target: no crash
}

TEST_F(SdlDisplayTest, RotatedChildOfMirroredScaledGroupIsDrawnWhereItsBoundsSay) {
    auto g = display->newGroup(display->stage());
    g->x = 200;
    g->y = 100;
    g->xScale = -2;
    auto r = rect(*g, 10, 0, 20, 10, {0, 0, 1, 1});
    r->anchorX = 0;
    r->anchorY = 0;
    r->rotation = 90;
    // Turned by 90 degrees about its top left corner, the 20 x 10 box covers x 0 to 10 and y 0 to
    // 20 in the group. The group maps x to 200 - 2x and y to 100 + y, which gives 180 to 200 and
    // 100 to 120.
    Bounds b = r->contentBounds();
    EXPECT_NEAR(b.xMin, 180, 1e-9);
    EXPECT_NEAR(b.yMin, 100, 1e-9);
    EXPECT_NEAR(b.xMax, 200, 1e-9);
    EXPECT_NEAR(b.yMax, 120, 1e-9);

    display->render();
    // Two points inside the bounds, then one 4 pixels beyond the left, right and bottom edges.
    // Drawn without the mirroring, the box would start at 200 and light the point at 204.
    expectRgb(display->readPixel(190, 110), 0, 0, 255);
    expectRgb(display->readPixel(182, 102), 0, 0, 255);
    expectRgb(display->readPixel(176, 110), 0, 0, 0);
    expectRgb(display->readPixel(204, 110), 0, 0, 0);
    expectRgb(display->readPixel(190, 124), 0, 0, 0);
}

TEST_F(SdlDisplayTest, ShapesContainersAndTheSystemLayer) {
    Group& stage = display->stage();
    auto box = display->newContainer(stage, 40, 40);
    box->x = 100;
    box->y = 100;
    // A child's origin is the container's centre, so this rectangle would reach from 0 to 200 on
    // the stage, but only the container's 80 to 120 may show.
    rect(*box, 0, 0, 200, 200, {0, 1, 0, 1});

    auto c = display->newCircle(stage, 300, 100, 30);
    c->fill = {1, 1, 0, 1};
    // The stroke straddles the edge: with radius 30 and width 4 the ring runs from 28 to 32 away
    // from the centre.
    c->strokeWidth = 4;
    c->stroke = {0, 0, 1, 1};

    auto framed = rect(stage, 300, 300, 60, 60, {0, 0, 0, 0});
    framed->strokeWidth = 6;
    // The stroke has its own alpha, so it is drawn although the fill is fully transparent. Six
    // wide on an edge at 270, it covers 267 to 273.
    framed->stroke = {1, 0, 1, 1};

    rect(stage, 100, 300, 40, 40, {1, 0, 0, 1});
    // Smaller than the red square beneath it, so one reading at the centre finds blue and one at
    // 115 still finds the red that reaches to 120.
    rect(display->systemLayer(), 100, 300, 20, 20, {0, 0, 1, 1});

    display->render();
    expectRgb(display->readPixel(100, 100), 0, 255, 0);
    expectRgb(display->readPixel(118, 118), 0, 255, 0);
    expectRgb(display->readPixel(125, 100), 0, 0, 0);  // clipped
    expectRgb(display->readPixel(100, 140), 0, 0, 0);

    expectRgb(display->readPixel(300, 100), 255, 255, 0);
    expectRgb(display->readPixel(300, 70), 0, 0, 255);       // on the ring
    // 25 across and 25 down is 35.4 from the centre, beyond the ring's outer 32 but within a
    // square drawn round the circle.
    expectRgb(display->readPixel(325, 125), 0, 0, 0);        // corner of the square
    expectRgb(display->readPixel(300, 135), 0, 0, 0);

    expectRgb(display->readPixel(300, 271), 255, 0, 255);  // top edge, stroke straddling it
    expectRgb(display->readPixel(300, 300), 0, 0, 0);      // a transparent fill
    expectRgb(display->readPixel(300, 265), 0, 0, 0);

    expectRgb(display->readPixel(100, 300), 0, 0, 255);  // the system layer on top
    expectRgb(display->readPixel(115, 300), 255, 0, 0);
}

TEST_F(SdlDisplayTest, ImagesSheetsSpritesAndMissingFiles) {
    // Two 8x8 frames side by side: red, then blue.
    dir.png("images/sheet.png", 16, 8, [](int x, int) {
        return x < 8 ? SDL_Color{255, 0, 0, 255} : SDL_Color{0, 0, 255, 255};
    });
    auto natural = display->newImage(display->stage(), "images/sheet.png");
    ASSERT_TRUE(natural);
    EXPECT_EQ(natural->width(), 16);
    EXPECT_EQ(natural->height(), 8);
    // Only its measurements were wanted; left on the stage it would be drawn along with the
    // objects below.
    natural->removeSelf();

    auto sheet = display->newImageSheet("images/sheet.png", {{0, 0, 8, 8}, {8, 0, 8, 8}});
    ASSERT_TRUE(sheet);
    EXPECT_EQ(display->textureWidth(*sheet->texture), 16);
    // Frames are counted from 1, so 2 is the blue one, while 0 and 3 lie outside this sheet of two
    // and give no image.
    auto second = display->newImageRect(display->stage(), sheet, 2, 40, 40);
    ASSERT_TRUE(second);
    second->x = 50;
    second->y = 50;
    EXPECT_FALSE(display->newImage(display->stage(), sheet, 3));
    EXPECT_FALSE(display->newImage(display->stage(), sheet, 0));

    auto sprite = display->newSprite(display->stage(), sheet, {{"run", 1, 2, {}, 0, 0}});
    ASSERT_TRUE(sprite);
    sprite->x = 150;
    sprite->y = 50;
    // An 8 unit frame at four times its size covers 134 to 166, so the reading at 150 falls well
    // inside it.
    sprite->xScale = sprite->yScale = 4;
    display->render();
    expectRgb(display->readPixel(50, 50), 0, 0, 255);
    expectRgb(display->readPixel(150, 50), 255, 0, 0);
    sprite->play();
    // One step of a thirtieth of a second, about 33.3 ms, is enough to bring the sprite from its
    // red frame to its blue one.
    sprite->advance(1000.0 / 30.0);
    display->render();
    expectRgb(display->readPixel(150, 50), 0, 0, 255);

    // The same file gives the same texture.
    EXPECT_EQ(display->loadTexture("images/sheet.png"), sheet->texture);

    // The same missing file is asked for in three ways. Each call has to fail by its result, and
    // together they may print only one message.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(display->newImage(display->stage(), "images/nothere.png"));
    EXPECT_FALSE(display->newImageRect(display->stage(), "images/nothere.png", 10, 10));
    EXPECT_EQ(display->newImageSheet("images/nothere.png", {{0, 0, 1, 1}}), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "missing image: images/nothere.png\n");  // once, by name
}

TEST_F(SdlDisplayTest, RewrittenImageFileIsLoadedAgain) {
    dir.png("shot.png", 4, 4, [](int, int) { return SDL_Color{255, 0, 0, 255}; });
    auto first = display->loadTexture(dir.file("shot.png"));
    ASSERT_TRUE(first);
    // Keeps the two writes clearly apart in time, so that the file's timestamps can tell them
    // apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    dir.png("shot.png", 6, 4, [](int, int) { return SDL_Color{0, 255, 0, 255}; });
    auto second = display->loadTexture(dir.file("shot.png"));
    ASSERT_TRUE(second);
    // The first texture is still held here, so the second cannot have been given its address, and
    // differing pointers really mean two textures.
    EXPECT_NE(first, second);
    // The width of the new file, 6 where the old one had 4, shows that the file was read again.
    EXPECT_EQ(second->width(), 6);
}

TEST_F(SdlDisplayTest, TextDrawsAndIsRasterisedOnlyWhenItChanges) {
    auto t = text("HELLO", 40);
    ASSERT_TRUE(t);
    EXPECT_GT(t->width(), 60);
    EXPECT_GT(t->height(), 30);
    display->render();
    Bounds b = t->contentBounds();
    // Every second pixel is looked at in both directions, about a quarter of the box, which keeps
    // the number of readbacks down.
    int litPixels = 0;
    for (int y = static_cast<int>(b.yMin); y < b.yMax; y += 2)
        for (int x = static_cast<int>(b.xMin); x < b.xMax; x += 2) litPixels += lit(display->readPixel(x, y));
    EXPECT_GT(litPixels, 50);

    int rasters = display->textRasterizations();
    // A plain pointer, used for comparison only: it shows whether the text still has the same
    // raster without keeping that raster alive.
    const Texture* raster = t->texture.get();
    t->setText("HELLO");
    display->render();
    display->render();
    EXPECT_EQ(display->textRasterizations(), rasters);
    EXPECT_EQ(t->texture.get(), raster);

    double oldWidth = t->width();
    t->setText("HELLO WORLD");
    EXPECT_GT(t->width(), oldWidth);  // measured at once, before the next draw
    display->render();
    EXPECT_EQ(display->textRasterizations(), rasters + 1);

    // A larger window re-rasterises at its pixel scale; the size in units stays.
    int pixelsBefore = t->texture->width();
    double unitsBefore = t->width();
    // Twice the pixels each way doubles the scale from 1 to 2. Glyph sizes do not scale exactly,
    // hence the few pixels and units of tolerance.
    display->resize(960, 1280);
    display->render();
    EXPECT_NEAR(t->texture->width(), 2 * pixelsBefore, 4);
    EXPECT_NEAR(t->width(), unitsBefore, 2);
}

TEST_F(SdlDisplayTest, TextsThatShowTheSameThingShareOneRaster) {
    // The outline is set before the first draw, so glyphs and outline are made in one go. A halo
    // of 0 leaves setHalo() uncalled, which gives a text without an outline.
    auto make = [&](const std::string& s, double size, double halo) {
        auto t = text(s, size);
        if (halo > 0) t->setHalo({0, 0, 0, 1}, halo);
        display->render();  // rasterised when first drawn
        return t;
    };
    auto first = make("BEST: 12.5", 20, 2.5);
    ASSERT_TRUE(first->texture);
    ASSERT_TRUE(first->haloTexture);
    const int renders = display->textRenders();

    // A screen built again makes the same texts: nothing is rendered again.
    first->removeSelf();
    auto again = make("BEST: 12.5", 20, 2.5);
    EXPECT_EQ(display->textRenders(), renders);
    EXPECT_TRUE(again->haloTexture);
    EXPECT_GT(again->haloPad, 0);

    // Another string, size or outline is rendered on its own.
    struct Case {
        const char* text;
        double size, halo;
    };
    // Each case differs from the text above in one property alone, so a property left out of the
    // comparison shows up as a shared raster. The texts made earlier stay on the stage and are
    // drawn too, yet the count may rise by just one.
    for (Case c : {Case{"BEST: 12.6", 20, 2.5}, Case{"BEST: 12.5", 22, 2.5}, Case{"BEST: 12.5", 20, 4}}) {
        SCOPED_TRACE(std::string(c.text) + " " + std::to_string(c.size) + " " + std::to_string(c.halo));
        int before = display->textRenders();
        auto other = make(c.text, c.size, c.halo);
        EXPECT_EQ(display->textRenders(), before + 1);
        EXPECT_NE(other->texture.get(), again->texture.get());
    }
    // Without an outline it shares the glyphs' size but has no outline.
    auto plain = make("BEST: 12.5", 20, 0);
    EXPECT_FALSE(plain->haloTexture);
    EXPECT_EQ(plain->haloPad, 0);
    // The width is that of the glyphs; the outline's padding is kept apart in haloPad and does not
    // widen the text.
    EXPECT_DOUBLE_EQ(plain->width(), again->width());

    // A new pixel scale renders afresh, at the new scale.
    int pixelsBefore = again->texture->width();
    display->resize(960, 1280);
    display->render();
    EXPECT_NEAR(again->texture->width(), 2 * pixelsBefore, 0.05 * pixelsBefore);
    // Counted only after the resize has been drawn, because that draw renders the texts still on
    // the stage at the new scale.
    int afterResize = display->textRenders();
    auto atNewScale = make("BEST: 12.5", 20, 2.5);
    EXPECT_EQ(display->textRenders(), afterResize);
    EXPECT_EQ(atNewScale->texture.get(), again->texture.get());
}

// A line is measured without being rendered, and its box is the box of
// its raster; a text out of sight is rendered only once it comes into view.
TEST_F(SdlDisplayTest, ALineIsMeasuredWithoutRenderingAndOutOfSightWaits) {
    // Mixed on purpose: letters that hang below the line or lean past their own width, spaces at
    // the end, digits and accented capitals, which are places where a measured box and a rendered
    // one could come apart.
    const struct {
        const char* text;
        double size;
    } lines[] = {{"HELLO", 40}, {"fj WAVY; Ta", 23}, {"trailing  ", 18}, {"12 moves", 15}, {"ÉTÉ ÖL", 31}};
    for (const auto& line : lines) {
        SCOPED_TRACE(line.text);
        auto t = text(line.text, line.size, 240, 2000);  // below the screen
        t->setHalo({0, 0, 0, 1}, 2.5);
        // Taken after the text and its outline are set up but before its size is asked for, so a
        // render caused by measuring would be noticed.
        const int renders = display->textRenders();
        const double w = t->width(), h = t->height();
        EXPECT_GT(w, 0);
        display->render();
        EXPECT_EQ(display->textRenders(), renders) << "rendered to be measured, or out of sight";
        EXPECT_FALSE(t->texture);
        // Moving it into the 640 pixel high target is the only change, so the render counted next
        // comes from the text being seen.
        t->y = 100;
        display->render();
        EXPECT_EQ(display->textRenders(), renders + 1);
        ASSERT_TRUE(t->texture);
        // Compared as equal, not as near: the box must not shift when the text is first drawn, or
        // a layout made from the measured size would be off.
        EXPECT_DOUBLE_EQ(t->width(), w);
        EXPECT_DOUBLE_EQ(t->height(), h);
        t->removeSelf();
    }
}

// An outline is drawn in its colour and alpha, whichever it was made in.
TEST_F(SdlDisplayTest, AnOutlineTakesItsColourAndAlpha) {
    // On white, an outline shows by the channels it takes away, so even a half-transparent one can
    // be measured.
    rect(display->stage(), 240, 400, 480, 800, {1, 1, 1, 1});
    auto t = text("I", 60);
    t->fill = {1, 1, 1, 0};  // the outline alone
    // Looks for the pixel with the least green and blue, which is where the outline covers most;
    // its soft rim is passed over. Red takes both channels away and blue takes only green, so the
    // search works for both colours.
    auto darkest = [&] {
        display->render();
        const Bounds b = t->contentBounds();
        Color best{1, 1, 1, 1};
        for (int y = static_cast<int>(b.yMin); y < b.yMax; ++y)
            for (int x = static_cast<int>(b.xMin); x < b.xMax; ++x) {
                const Color c = display->readPixel(x, y);
                if (c.g + c.b < best.g + best.b) best = c;
            }
        return best;
    };
    t->setHalo({1, 0, 0, 1}, 4);
    const Color red = darkest();
    EXPECT_NEAR(red.r, 1, 0.02);
    EXPECT_NEAR(red.g, 0, 0.02);
    t->setHalo({0, 0, 1, 0.5f}, 4);  // another colour, half strong, over white
    const Color blue = darkest();
    // Half of blue over white: 0.5 * (0, 0, 1) + 0.5 * (1, 1, 1) = (0.5, 0.5, 1).
    EXPECT_NEAR(blue.r, 0.5, 0.02);
    EXPECT_NEAR(blue.g, 0.5, 0.02);
    EXPECT_NEAR(blue.b, 1, 0.02);
}

TEST_F(SdlDisplayTest, WrappedTextKeepsItsBoxAndAlignment) {
    TextOptions opts;
    opts.text = "RIGHT";
    opts.x = 240;
    opts.y = 100;
    opts.width = 300;
    opts.fontSize = 30;
    opts.align = TextAlign::Right;
    auto t = display->newText(display->stage(), opts);
    // The box keeps the width asked for, however short the word, and so spans 90 to 390 round x
    // 240.
    EXPECT_NEAR(t->width(), 300, 1);
    opts.text = "a much longer line that cannot fit into three hundred units";
    opts.y = 300;
    auto wrapped = display->newText(display->stage(), opts);
    EXPECT_GT(wrapped->height(), 2 * t->height());
    display->render();
    bool leftLit = false, rightLit = false;
    // A band through the middle of the single line. The columns lie inside the box on both sides,
    // so only the alignment decides which side is lit.
    for (int y = 85; y < 115; ++y) {
        for (int x = 95; x < 200; ++x) leftLit |= lit(display->readPixel(x, y));
        for (int x = 300; x < 390; ++x) rightLit |= lit(display->readPixel(x, y));
    }
    EXPECT_FALSE(leftLit);
    EXPECT_TRUE(rightLit);
}

TEST_F(SdlDisplayTest, MissingFontFallsBackToTheDefault) {
    TextOptions opts;
    opts.text = "X";
    opts.font = "NoSuchFont";
    opts.fontSize = 30;
    testing::internal::CaptureStderr();
    auto t = display->newText(display->stage(), opts);
    auto again = display->newText(display->stage(), opts);
    // Asking for the width needs the font too, so measuring and drawing both come upon the missing
    // font before the message is counted.
    t->width();
    again->width();
    display->render();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing font: NoSuchFont"), std::string::npos);
    // Searches again from just behind the first match; finding nothing means that both texts
    // together gave one message.
    EXPECT_EQ(err.find("missing font", err.find("missing font") + 1), std::string::npos);  // once
    EXPECT_GT(t->width(), 5);
    ASSERT_TRUE(t->texture);
}

TEST_F(SdlDisplayTest, CaptureAndSaveWriteDecodableFilesOfTheDisplayedSize) {
    display->resize(540, 960);  // content 480 x 853, 1.125 pixels a unit
    rect(display->stage(), 240, 100, 100, 100, {1, 0, 0, 1});
    display->render();

    auto shot = display->captureScreen(display->stage());
    ASSERT_TRUE(shot);
    EXPECT_NEAR(shot->width(), 480, 1e-9);
    // 853.33 units, the height of the whole screen, and not the content's rounded 853.
    EXPECT_NEAR(shot->height(), 960 / 1.125, 1e-9);
    EXPECT_EQ(display->textureWidth(*shot->texture), 540);

    // Saved at its displayed size in units, not at the device's resolution.
    std::string jpg = dir.file("endgame.jpg");
    ASSERT_TRUE(display->save(*shot, jpg, 70));
    SDL_Surface* loaded = IMG_Load(jpg.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 480);
    EXPECT_EQ(loaded->h, 853);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Holds rgba by reference, so after rgba is pointed at the second picture further down, the
    // same lambda reads that one.
    auto px = [&](int x, int y) { return static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + 4 * x; };
    // The bounds are wide because JPEG loses detail: clearly red inside the square, nearly black
    // 150 units below its edge.
    EXPECT_GT(px(240, 100)[0], 200);
    EXPECT_LT(px(240, 100)[1], 60);
    EXPECT_LT(px(240, 300)[0], 40);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // A lone object as PNG: only it, with transparency around a rotated square.
    auto diamond = rect(display->stage(), 400, 400, 20, 20, {0, 1, 0, 1});
    // The box round a 20 unit square turned by 45 degrees is 20 * 1.414 = 28.28 across, saved as
    // 28 pixels.
    diamond->rotation = 45;
    // The ending is in capitals, so the format has to be recognised whatever the case; written as
    // JPEG, the corner could not come back transparent.
    std::string png = dir.file("diamond.PNG");
    ASSERT_TRUE(display->save(*diamond, png));
    loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 28);
    EXPECT_EQ(loaded->h, 28);
    rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(px(14, 14)[1], 255);
    EXPECT_EQ(px(14, 14)[3], 255);
    EXPECT_EQ(px(1, 1)[3], 0);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);

    // The whole screen at its pixel size.
    std::string screen = dir.file("screen.png");
    ASSERT_TRUE(display->saveScreen(screen));
    loaded = IMG_Load(screen.c_str());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->w, 540);
    EXPECT_EQ(loaded->h, 960);
    SDL_FreeSurface(loaded);

    testing::internal::CaptureStderr();
    // A directory that does not exist has to end in a false result and a message, not in an
    // exception.
    EXPECT_FALSE(display->saveScreen(dir.file("no/such/dir/x.jpg")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
}

TEST_F(SdlDisplayTest, ResizeKeepsTheContentSizeAndMapsPixels) {
    EngineOptions o = headless(540, 960);
    o.safeArea = {54, 27, 0, 0};
    SdlDisplay d(o, dir.str());
    const ContentMetrics& m = d.metrics();
    EXPECT_DOUBLE_EQ(m.contentHeight, 853);
    // The insets are given in pixels: 54 / 1.125 = 48 units at the top, and 27 / 1.125 = 24 at the
    // bottom, taken off the safe height below.
    EXPECT_NEAR(m.safeY, 48, 1e-9);
    EXPECT_NEAR(m.safeHeight, 960 / 1.125 - 48 - 24, 1e-9);
    double cx, cy;
    d.pixelToContent(270, 480, cx, cy);
    EXPECT_NEAR(cx, 240, 1e-9);
    EXPECT_NEAR(cy, 480 / 1.125, 1e-9);

    // Landscape: the same 480 x 853, 600 / 853 pixels a unit, centred across
    // with bars of 281.2 pixels each side.
    auto r = d.newRect(d.stage(), 240, 426.5, 480, 853);
    r->fill = {1, 1, 1, 1};
    // The tighter side sets the scale: 600 / 853 = 0.703 is less than 900 / 480 = 1.875. The
    // content is then 337.6 pixels wide.
    d.resize(900, 600);
    const ContentMetrics& w = d.metrics();
    EXPECT_DOUBLE_EQ(w.contentWidth, 480);
    EXPECT_DOUBLE_EQ(w.contentHeight, 853);
    EXPECT_NEAR(w.actualContentWidth, 1279.5, 1e-9);
    EXPECT_NEAR(w.actualContentHeight, 853, 1e-9);
    // The window is 900 * 853 / 600 = 1279.5 units wide, and half of what exceeds 480 lies left of
    // the content's origin: (1279.5 - 480) / 2 = 399.75.
    EXPECT_NEAR(w.screenOriginX, -399.75, 1e-9);
    EXPECT_NEAR(w.screenOriginY, 0, 1e-9);
    EXPECT_NEAR(w.safeY, 54 * 853.0 / 600, 1e-9);  // the insets are kept, in pixels
    d.pixelToContent(450, 300, cx, cy);
    EXPECT_NEAR(cx, 240, 1e-9);
    EXPECT_NEAR(cy, 426.5, 1e-9);
    d.pixelToContent(10, 599, cx, cy);
    EXPECT_NEAR(cx, 10 * 853.0 / 600 - 399.75, 1e-9);  // in the left bar
    EXPECT_NEAR(cy, 599 * 853.0 / 600, 1e-9);
    d.render();
    // The white content runs from 281.2 to 618.8 across. The points here lie just inside those
    // edges and those of the next loop just outside, so a shift of two or three pixels is caught.
    for (auto [px, py] : {std::pair{283, 1}, {617, 1}, {283, 598}, {617, 598}, {450, 300}}) expectRgb(d.readPixel(px, py), 255, 255, 255);
    for (auto [px, py] : {std::pair{279, 300}, {620, 300}, {5, 5}, {895, 595}}) expectRgb(d.readPixel(px, py), 0, 0, 0);

    // A tall window: bars below only (top-aligned).
    d.resize(540, 1400);
    EXPECT_NEAR(d.metrics().actualContentHeight, 1400 / 1.125, 1e-9);
    d.render();
    // 853 * 1.125 = 959.6, so the content ends between the two rows read here.
    expectRgb(d.readPixel(270, 958), 255, 255, 255);
    expectRgb(d.readPixel(270, 962), 0, 0, 0);

    // Back to the first shape: exactly as at start.
    d.resize(540, 960);
    EXPECT_NEAR(d.metrics().actualContentWidth, 480, 1e-9);
    EXPECT_NEAR(d.metrics().screenOriginX, 0, 1e-9);
    d.render();
    expectRgb(d.readPixel(1, 958), 255, 255, 255);
}

TEST_F(SdlDisplayTest, LiveObjectsCountsWhatIsMadeAndRemoved) {
    // A baseline, because the display may count objects of its own, such as the stage.
    int before = display->liveObjects();
    auto g = display->newGroup(display->stage());
    // The returned references are dropped at once; the objects live on because the group holds
    // them.
    for (int i = 0; i < 5; ++i) display->newRect(*g, 0, 0, 1, 1);
    TextOptions opts;
    opts.text = "x";
    display->newText(*g, opts);
    // One group, five rectangles and one text.
    EXPECT_EQ(display->liveObjects(), before + 7);
    g->removeSelf();
    EXPECT_EQ(display->liveObjects(), before);
}

TEST(SdlDisplayLifetime, TexturesHeldAfterTheDisplayIsGoneAreSafe) {
    ScratchDir dir;
    dir.png("images/a.png", 4, 4, [](int, int) { return SDL_Color{1, 2, 3, 255}; });
    // Both are declared outside the inner block so that they outlive the display made within it.
    std::shared_ptr<ImageSheet> sheet;
    Ref<Text> text;
    {
        SdlDisplay d(headless(100, 100), dir.str());
        sheet = d.newImageSheet("images/a.png", {{0, 0, 4, 4}});
        TextOptions opts;
        opts.text = "t";
        text = d.newText(d.stage(), opts);
    }
    // The reference does not keep the text alive: it reads as empty once the display has gone and
    // taken its objects along.
    EXPECT_FALSE(text);
    ASSERT_TRUE(sheet);
    // The sheet and its texture object are shared and still exist, but SDL destroys textures with
    // their renderer, so the handle has to be cleared by then.
    EXPECT_EQ(sheet->texture->sdl(), nullptr);
    sheet.reset();  // must not touch the renderer that is gone
}

TEST(SdlDisplayWindow, DrawsThroughAWindowAndReadsTheLastFrameBack) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");  // never a real window in tests
    ScratchDir dir;
    EngineOptions o = headless(200, 300);
    // Only the size is taken from the helper; this test needs a window.
    o.headless = false;
    SdlDisplay d(o, dir.str());
    ASSERT_NE(d.window(), nullptr);
    EXPECT_NE(d.windowId(), 0u);
    // 200 pixels for 480 units make 300 pixels 300 * 480 / 200 = 720 units high.
    EXPECT_DOUBLE_EQ(d.metrics().contentHeight, 720);
    auto r = d.newRect(d.stage(), 240, 360, 100, 100);
    r->fill = {0, 1, 0, 1};
    d.render();
    expectRgb(d.readPixel(100, 150), 0, 255, 0);
    expectRgb(d.readPixel(10, 10), 0, 0, 0);
    // The height now limits the scale, 300 / 720, the same as before, so the content stays 200
    // pixels wide with a bar of 100 on each side and its centre moves to x 200.
    d.resize(400, 300);
    d.render();
    EXPECT_DOUBLE_EQ(d.metrics().contentHeight, 720);  // fixed at start
    expectRgb(d.readPixel(200, 150), 0, 255, 0);       // 300 / 720 pixels a unit, centred
    expectRgb(d.readPixel(200, 299), 0, 0, 0);
}

// All of the game's PNG art has clear or partly clear parts, so each file must
// load with an alpha channel: a palette file whose only transparency is one
// fully clear entry loads as a colour key without alpha, and is then drawn
// as if it were opaque.
TEST(SdlDisplayAssets, EveryPngOfTheGameLoadsWithAlpha) {
    SdlDisplay d(headless(64, 64), VELLORA_ASSET_DIR);
    int seen = 0;
    for (const auto& entry : fs::recursive_directory_iterator(VELLORA_ASSET_DIR)) {
        // The comparison is exact, so a name ending in capitals is passed over.
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        auto tex = d.loadTexture(entry.path().string());
        ASSERT_TRUE(tex);
        EXPECT_FALSE(tex->opaque);
        ++seen;
    }
    // Without a lower limit the test would also pass on an empty directory, where the loop checks
    // nothing.
    EXPECT_GE(seen, 20);
}
