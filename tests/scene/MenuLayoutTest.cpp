// Where every element of the menu screens stands once the screen has
// settled, read from the live display objects: one table per screen, on a
// phone (480 x 853) and a tablet (480 x 640).
#include <string>
#include <vector>

#include "LayoutTable.h"
#include "MenuFixture.h"
#include "game/BoardLayouts.h"

namespace {

using layout::At;
using layout::Row;

// The content is 480 units wide on both, and the height follows from the pixels: 480 x 960 / 540
// is 853.3, taken as 853, and 480 x 1024 / 768 is 640.
constexpr double PHONE_H = 853, TABLET_H = 640;

// The two screens of the tables whose rows are alike on both.
struct Device {
    int pixelW;
    double h;
};
// The phone comes first because the fixture has already started it; the second round restarts the
// game as a tablet.
constexpr Device DEVICES[] = {{540, PHONE_H}, {768, TABLET_H}};

// Tests go to a screen, let it settle, and compare its display objects with a table of rows. A row
// finds its object by what it shows, with nth counting from 0 among objects that show the same.
class MenuLayoutTest : public MenuFixture {
protected:
    // Refers into the scene that is current now; after another go() or start() it has to be asked
    // for again.
    const plat::DisplayObject& view() const { return *storyboard->getCurrentScene()->view; }
    // Looks the overlay up by name, because the current scene is still the one underneath it.
    const plat::DisplayObject& overlayView(const char* name) const { return *storyboard->getScene(name)->view; }
    // Restarts the whole game on the other pixel size, so nothing opened or changed in the phone's
    // round carries over.
    void onTablet() { start(768, 1024); }
    void settleOn(const char* scene) {
        go(scene);
        frames(20);
    }
    // The scroll hint: a back button turned to point down, at the bottom
    // centre 40 above the edge, bobbing 10 down from there.
    void expectScrollHint(double h) const {
        // The first "back64" on these screens is the real back button; the hint is the second.
        const plat::DisplayObject* arrow = layout::find(view(), "back64", 1);
        ASSERT_NE(arrow, nullptr);
        EXPECT_DOUBLE_EQ(arrow->rotation, -90);
        // Measured from the bounds rather than from x and y, so the test does not depend on where
        // inside its parents the turned button is anchored.
        const plat::Bounds b = arrow->contentBounds();
        EXPECT_NEAR((b.xMin + b.xMax) / 2, 240, 0.5);
        // The arrow is caught at an unknown point of its bob, so a range is allowed. On the phone
        // its centre must lie between 853 - 40 - 0.5 = 812.5 and 853 - 40 + 10 + 2 = 825.
        EXPECT_GE((b.yMin + b.yMax) / 2, h - 40 - 0.5);
        EXPECT_LE((b.yMin + b.yMax) / 2, h - 40 + 10 + 2);
    }
    void showModal(const char* overlay, const char* parent) {
        storyboard->showOverlay(overlay, {.effect = "fade", .time = 100, .isModal = true, .modalParentName = parent});
        // On failure this leaves only the helper, and the test goes on with its own checks.
        ASSERT_TRUE(waitForOverlay(overlay));
        frames(5);
    }
};

TEST_F(MenuLayoutTest, BoardList) {
    // The list is the same on both; only the header's backdrop and the hint
    // follow the screen's height.
    for (const Device& s : DEVICES) {
        SCOPED_TRACE(s.h);
        if (s.pixelW != 540) onTablet();
        settleOn("scene.Select");
        // The header is as high as the back button's lower edge (72) + 20.
        layout::expectLayout(view(), {
            Row{.shows = "back64", .x = 40, .y = 40},
            Row{.shows = "SELECT BOARD", .x = 240, .y = 20, .fontSize = 30},
            Row{.shows = "All Boards Have Single Peg Solutions", .x = 240, .y = 45, .fontSize = 16},
            Row{.shows = "From All Starting Positions", .x = 240, .y = 60, .fontSize = 16},
            Row{.shows = "images/background.jpg", .x = 240, .y = 92, .w = 480, .h = s.h, .at = At::Bottom, .nth = 1},
            // The header spacer, then today's row and the first two board
            // rows, 120 high each: today's row stands where the first board
            // row stood (at 152), and the catalogue's rows follow one row
            // further down, each with its own layout unchanged.
            Row{.shows = "images/scrollitempanel.png", .x = 240, .y = 46, .w = 480, .h = 92, .alpha = 0.3},
            Row{.shows = "images/scrollitempanel.png", .x = 240, .y = 152, .w = 480, .h = 120, .alpha = 0.3, .nth = 1},
            Row{.shows = "images/scrollitempanel.png", .x = 240, .y = 272, .w = 480, .h = 120, .alpha = 0.3, .nth = 2},
            Row{.shows = "images/scrollitempanel.png", .x = 240, .y = 392, .w = 480, .h = 120, .alpha = 0.3, .nth = 3},
            // Today's row: the board and hole, the day and the streaks, and
            // the arrow to the streak page.
            Row{.shows = "TODAY \u00b7 CROSS 16 (X6/3) \u00b7 hole 6 \u00b7 par 8", .x = 16, .y = 152 - 30, .fontSize = 18, .at = At::Left},
            Row{.shows = "STREAK 0 \u00b7 NOT PLAYED TODAY", .x = 16, .y = 152 + 2, .fontSize = 16, .at = At::Left},
            Row{.shows = "LONGEST STREAK 0", .x = 16, .y = 152 + 26, .fontSize = 16, .at = At::Left},
            Row{.shows = "next64", .x = 440, .y = 152 + 14, .w = 44.8, .h = 44.8},
            // The first board row, centred at y = 272.
            Row{.shows = "layout 1", .x = 64, .y = 272, .w = 128, .h = 112},
            Row{.shows = BoardLayouts::all()[0].name, .x = 134, .y = 272 - 36, .fontSize = 18, .at = At::Left},
            Row{.shows = "10", .x = 134, .y = 272 + 12, .fontSize = 48, .at = At::Left},
            Row{.shows = "BEST:", .x = 214, .y = 272, .fontSize = 16, .at = At::Left},
            Row{.shows = "? left", .x = 264, .y = 272, .fontSize = 16, .at = At::Left},
            Row{.shows = "? moves", .x = 264, .y = 292, .fontSize = 16, .at = At::Left},
            Row{.shows = "? seconds", .x = 264, .y = 312, .fontSize = 16, .at = At::Left},
            Row{.shows = "threestar0", .x = 470, .y = 302, .at = At::Right},
            // The second row, 120 further down, with the second thumbnail.
            Row{.shows = "layout 2", .x = 64, .y = 392, .w = 128, .h = 112},
            Row{.shows = "threestar0", .x = 470, .y = 422, .at = At::Right, .nth = 1},
        });
        expectScrollHint(s.h);
        layout::expectBackdrop(view(), 0.05);
    }
}

TEST_F(MenuLayoutTest, Options) {
    struct Screen {
        int pixelW, pixelH;
        double h, rowGap;
    };
    for (const Screen& s : {Screen{540, 960, PHONE_H, 60}, Screen{768, 1024, TABLET_H, 52}}) {
        SCOPED_TRACE(s.h);
        if (s.pixelW != 540) onTablet();
        settleOn("scene.Options");
        layout::expectLayout(view(), {
            Row{.shows = "OPTIONS", .x = 240, .fontSize = 36},
            Row{.shows = "SOUND / MUSIC", .x = 240, .fontSize = 30},
            Row{.shows = "STARTING POSITION", .x = 240, .fontSize = 30},
            Row{.shows = "IN-GAME DISPLAYS", .x = 240, .fontSize = 30},
            Row{.shows = "WOOD STAIN", .x = 240, .fontSize = 30},
            Row{.shows = "HIGH SCORES", .x = 240, .fontSize = 30},
            // Rows 2 to 4, centred, 100, 76 and 76 apart (six display
            // toggles with practice mode's); defaults selected.
            Row{.shows = "startChoose64", .x = 140, .alpha = 0.4},
            Row{.shows = "startDefault64", .x = 240, .alpha = 1},
            Row{.shows = "startRandom64", .x = 340, .alpha = 0.4},
            Row{.shows = "wantDrawHelp64", .x = 50, .alpha = 1},
            Row{.shows = "wantDrawTime64", .x = 126, .alpha = 1},
            Row{.shows = "wantDrawMoves64", .x = 202, .alpha = 1},
            Row{.shows = "wantDrawStars64", .x = 278, .alpha = 1},
            Row{.shows = "wantDrawNums64", .x = 354, .alpha = 0.4},
            Row{.shows = "wantPractice64", .x = 430, .alpha = 0.4},
            Row{.shows = "blank64", .x = 50, .w = 64, .h = 64},
            Row{.shows = "blank64", .x = 126, .nth = 1},
            Row{.shows = "blank64", .x = 202, .nth = 2},
            Row{.shows = "blank64", .x = 278, .nth = 3},
            Row{.shows = "blank64", .x = 354, .nth = 4},
            Row{.shows = "palette64", .x = 430, .w = 64, .h = 64},
            Row{.shows = "rect 58x58", .x = 50, .w = 58, .h = 58},
            Row{.shows = "rect 58x58", .x = 430, .nth = 5},
            Row{.shows = "images/buttonInfo.png", .w = 125, .h = 61},
            Row{.shows = "back64", .x = 40, .y = s.h - 40},
            Row{.shows = "sound64", .alpha = 1},
            Row{.shows = "music64", .alpha = 1},
            // The peg plate mirrors the back button with "PEGS" 4 above it;
            // "DARK" ends 8 in from the right edge, its plate 4 before it.
            Row{.shows = "blank64", .x = 440, .y = s.h - 40, .w = 64, .h = 64, .nth = 6},
            Row{.shows = "PEGS", .x = 440, .y = s.h - 76, .fontSize = 20, .at = At::Bottom},
            Row{.shows = "DARK", .x = 472, .fontSize = 20, .at = At::Right},
            Row{.shows = "blank64", .w = 36, .h = 36, .nth = 5},
        });
        // Each row of buttons stands a fixed gap below the text above it. On
        // the tablet the rows at that gap would run into the back button, so
        // they close up evenly until the last label ends 8 above it.
        const std::vector<std::pair<std::string, std::string>> rows = {
            {"OPTIONS", "sound64"},
            {"SOUND / MUSIC", "startChoose64"},
            {"STARTING POSITION", "wantDrawHelp64"},
            {"IN-GAME DISPLAYS", "blank64"},
            {"WOOD STAIN", "stats128x64"},
        };
        std::vector<double> gaps;
        for (const auto& [above, button] : rows) {
            const plat::DisplayObject* text = layout::find(view(), above);
            const plat::DisplayObject* row = layout::find(view(), button);
            ASSERT_TRUE(text && row) << button;
            const plat::Bounds b = row->contentBounds();
            gaps.push_back((b.yMin + b.yMax) / 2 - text->contentBounds().yMax);
        }
        for (double gap : gaps) {
            if (s.h == PHONE_H) {
                EXPECT_NEAR(gap, 60, 0.5);
            } else {
                EXPECT_NEAR(gap, gaps.front(), 1e-6);
                EXPECT_LT(gap, 52);
            }
        }
        if (s.h == TABLET_H) {
            const plat::DisplayObject* last = layout::find(view(), "HIGH SCORES");
            ASSERT_NE(last, nullptr);
            EXPECT_NEAR(last->contentBounds().yMax, TABLET_H - 8 - 64 - 8, 0.5);
        }
        // Swatch 2 is the default tint: the background's mean colour times it.
        auto* swatch = dynamic_cast<const plat::Rect*>(layout::find(view(), "rect 58x58", 1));
        ASSERT_NE(swatch, nullptr);
        EXPECT_NEAR(swatch->fill.r, 144.0 / 255 * 0.96, 1e-4);
        EXPECT_NEAR(swatch->fill.g, 132.0 / 255 * 0.85, 1e-4);
        EXPECT_NEAR(swatch->fill.b, 116.0 / 255 * 0.6, 1e-4);
        // The copyright line: size 16, alpha 0.5, centred between the back
        // button and its mirror image, wrapped to the room between, less 20.
        const plat::DisplayObject* back = layout::find(view(), "back64");
        ASSERT_NE(back, nullptr);
        const auto* copyright = dynamic_cast<const plat::Text*>(layout::find(view(), "© 2026 Tallowreed Games. All rights reserved."));
        ASSERT_NE(copyright, nullptr);
        EXPECT_DOUBLE_EQ(copyright->fontSize(), 16);
        EXPECT_DOUBLE_EQ(copyright->alpha, 0.5);
        EXPECT_DOUBLE_EQ(copyright->wrapWidth(), 480 - 2 * back->contentBounds().xMax - 20);
        layout::expectBackdrop(view(), 0.05);
    }
}

// The dark plate and the peg plate with their labels: on the lines they
// belong to, and clear of every neighbour on the phone, the tablet and a
// notched phone.
TEST_F(MenuLayoutTest, OptionPlatesAndTheirLabelsStandClear) {
    struct Screen {
        int w, h;
        plat::Insets safe;
    };
    for (const Screen& s : {Screen{540, 960, {}}, Screen{768, 1024, {}}, Screen{540, 960, {80, 60, 0, 0}}}) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h) + " top " + std::to_string(s.safe.top));
        startToTitle({.seed = 3, .pixelWidth = s.w, .pixelHeight = s.h, .safeArea = s.safe});
        settleOn("scene.Options");
        auto box = [this](const char* what, int nth = 0) {
            const plat::DisplayObject* o = layout::find(view(), what, nth);
            EXPECT_NE(o, nullptr) << what;
            return o ? o->contentBounds() : plat::Bounds{};
        };
        const plat::Bounds dark = box("DARK"), darkPlate = box("blank64", 5), pegs = box("PEGS"),
                           pegPlate = box("blank64", 6), stain = box("WOOD STAIN");
        auto midY = [](const plat::Bounds& b) { return (b.yMin + b.yMax) / 2; };
        EXPECT_NEAR(midY(dark), midY(stain), 0.5);
        EXPECT_NEAR(midY(darkPlate), midY(stain), 0.5);
        EXPECT_NEAR(darkPlate.xMax, dark.xMin - 4, 0.5);
        EXPECT_NEAR((pegs.xMin + pegs.xMax) / 2, (pegPlate.xMin + pegPlate.xMax) / 2, 0.5);
        EXPECT_NEAR(pegs.yMax, pegPlate.yMin - 4, 0.5);
        const struct {
            const char* name;
            plat::Bounds b;
        } ours[] = {{"DARK", dark}, {"dark plate", darkPlate}, {"PEGS", pegs}, {"peg plate", pegPlate}},
          theirs[] = {{"custom swatch", box("palette64")}, {"blank swatch 5", box("blank64", 4)},
                      {"WOOD STAIN", stain},              {"scoring", box("images/buttonInfo.png")},
                      {"stats", box("stats128x64")},      {"HIGH SCORES", box("HIGH SCORES")},
                      {"back", box("back64")},
                      {"copyright", box("© 2026 Tallowreed Games. All rights reserved.")}};
        const double screenH = 480.0 * s.h / s.w, safeTop = s.safe.top * 480.0 / s.w,
                     safeBottom = screenH - s.safe.bottom * 480.0 / s.w;
        for (const auto& a : ours) {
            EXPECT_GE(a.b.xMin, 0) << a.name;
            EXPECT_LE(a.b.xMax, 480) << a.name;
            EXPECT_GE(a.b.yMin, safeTop) << a.name;
            EXPECT_LE(a.b.yMax, safeBottom) << a.name;
            for (const auto& t : theirs) {
                const bool apart = a.b.xMax + 2 <= t.b.xMin || t.b.xMax + 2 <= a.b.xMin ||
                                   a.b.yMax + 2 <= t.b.yMin || t.b.yMax + 2 <= a.b.yMin;
                EXPECT_TRUE(apart) << a.name << " crowds " << t.name;
            }
        }
        stop();
    }
}

TEST_F(MenuLayoutTest, Palette) {
    settleOn("scene.Options");
    tapOn(layout::find(view(), "palette64"));
    ASSERT_TRUE(waitForOverlay("dialog.Palette"));
    frames(5);
    const double cy = PHONE_H / 2;
    // Opened on the default tint (0.96, 0.85, 0.6): hue 125/3, saturation
    // 0.375, value 0.96.
    layout::expectLayout(overlayView("dialog.Palette"), {
        // The wooden box, 240 x 460, drawn in slices of one picture.
        Row{.shows = "images/panel.png", .x = 240, .y = cy, .w = 240, .h = 460, .whole = true},
        Row{.shows = "PALETTE", .fontSize = 34},
        Row{.shows = "PALETTE", .x = 240, .y = cy - 185, .whole = true},
        Row{.shows = "close64", .x = 240, .y = cy + 190, .w = 32, .h = 32},
        Row{.shows = "garage_palette", .x = 240, .y = cy, .w = 120, .h = 312, .alpha = 0.5},
        Row{.shows = "rect 118x278", .x = 240, .y = cy - 16, .alpha = 1 - 0.96},
        Row{.shows = "garage_thumbhs", .x = 180 + 0.625 * 120, .y = cy - 156 + 125.0 / 3 / 360 * 280},
        Row{.shows = "garage_thumbv", .x = 180 + 0.96 * 120, .y = cy + 156 - 16},
    });
    const plat::DisplayObject* slice = layout::find(overlayView("dialog.Palette"), "images/panel.png");
    // The slices, in the box, in the dialog's group.
    ASSERT_TRUE(slice && slice->parent() && slice->parent()->parent() && slice->parent()->parent()->parent());
    EXPECT_DOUBLE_EQ(slice->parent()->parent()->parent()->alpha, 0.95);
}

TEST_F(MenuLayoutTest, InfoAndKeypad) {
    struct Screen {
        int pixelW, pixelH;
        double h, first, pitch;
    };
    for (const Screen& s : {Screen{540, 960, PHONE_H, 150, 80}, Screen{768, 1024, TABLET_H, 130, 70}}) {
        SCOPED_TRACE(s.h);
        if (s.pixelW != 540) onTablet();
        settleOn("scene.Info");
        const double rate = s.first + 2.5 * s.pitch, version = rate + 3 * s.pitch;
        layout::expectLayout(view(), {
            Row{.shows = "INFO", .x = 240, .y = 36, .fontSize = 36},
            Row{.shows = "stats128x64", .x = 240, .y = s.first},
            Row{.shows = "scoring128x48", .x = 240, .y = s.first + s.pitch},
            Row{.shows = "LIKE THIS GAME?  RATE IT!", .x = 40, .y = rate, .fontSize = 30, .at = At::Left},
            Row{.shows = "rate64", .x = 410, .y = rate},
            Row{.shows = "CHECK OUT OUR OTHER GAMES!", .x = 40, .y = rate + s.pitch, .fontSize = 30, .at = At::Left},
            Row{.shows = "moregames64", .x = 410, .y = rate + s.pitch},
            Row{.shows = "CONTACT US:", .x = 40, .y = rate + 2 * s.pitch, .fontSize = 30, .at = At::Left},
            Row{.shows = "facebook64", .x = 270, .y = rate + 2 * s.pitch},
            Row{.shows = "email64", .x = 340, .y = rate + 2 * s.pitch},
            Row{.shows = "twitter64", .x = 410, .y = rate + 2 * s.pitch},
            Row{.shows = "Version: 1.1.2d", .x = 240, .y = version, .alpha = 0.5, .fontSize = 16},
            Row{.shows = "© 2026 Tallowreed Games. All rights reserved.", .y = version + 20, .alpha = 0.5, .fontSize = 16},
            Row{.shows = "Music: \"Meadow Pegs\" by Zadudivo - zadudivo.example", .y = version + 40, .alpha = 0.5,
                .fontSize = 16},
            Row{.shows = "back64", .x = 40, .y = s.h - 40},
        });
        layout::expectBackdrop(view(), 0.05);

        showModal("dialog.CodeEntry", "scene.Info");
        const double cy = s.h / 2;
        const plat::DisplayObject& keypad = overlayView("dialog.CodeEntry");
        layout::expectLayout(keypad, {
            Row{.shows = "images/panel.png", .x = 240, .y = cy, .w = 280, .h = 400, .whole = true},
            Row{.shows = "KEYPAD", .fontSize = 34},
            Row{.shows = "KEYPAD", .x = 240, .y = cy - 165, .whole = true},
            Row{.shows = "close64", .x = 240, .y = cy + 155, .w = 32, .h = 32},
        });
        // Twelve keys of radius 25 in reading order: 3 columns 70 apart, 4
        // rows 60 apart, centred; each label a size-34 shadow text on its key.
        // Under the frame, a black veil over the whole screen; the frame at 0.95.
        const plat::DisplayObject* slice = layout::find(keypad, "images/panel.png");
        ASSERT_TRUE(slice && slice->parent() && slice->parent()->parent() && slice->parent()->parent()->parent());
        const plat::Group* frame = slice->parent()->parent()->parent();
        EXPECT_DOUBLE_EQ(frame->alpha, 0.95);
        const plat::DisplayObject* veil = frame->child(0);
        ASSERT_NE(veil, nullptr);
        layout::expectPlaced(*veil, Row{.x = 240, .y = cy, .w = 480, .h = s.h, .alpha = 0.5});
        const char* labels[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"};
        for (int k = 0; k < 12; ++k) {
            SCOPED_TRACE(labels[k]);
            const double x = 240 + 70.0 * (k % 3 - 1), y = cy + 60.0 * (k / 3 - 1.5);
            layout::expectLayout(keypad, {
                Row{.shows = "images/key.png", .x = x, .y = y, .w = 50, .h = 50, .alpha = 1, .nth = k},
                Row{.shows = labels[k], .fontSize = 34},
            });
            const plat::DisplayObject* label = layout::find(keypad, labels[k]);
            ASSERT_TRUE(label && label->parent());
            layout::expectPlaced(*label->parent(), Row{.x = x, .y = y});
        }
        storyboard->hideOverlay({.effect = "fade", .time = 10});
        frames(5);
    }
}

TEST_F(MenuLayoutTest, Statistics) {
    // The columns stand where they stand on both; the buttons and the hint
    // keep to the bottom.
    for (const Device& s : DEVICES) {
        SCOPED_TRACE(s.h);
        if (s.pixelW != 540) onTablet();
        settleOn("scene.Stats");
        // Headers on the builder's first line at 120, then a 4-high rule, then
        // a line for each board every 26 units from 148.
        std::vector<Row> rows = {
            Row{.shows = "STATS", .x = 240, .y = 32, .fontSize = 36},
            Row{.shows = "BOARD", .x = 20, .y = 120, .fontSize = 20, .at = At::Left},
            Row{.shows = "#GAMES", .x = 200, .y = 120, .fontSize = 20, .at = At::Right},
            Row{.shows = "PEGS", .x = 280, .y = 120, .fontSize = 20, .at = At::Right},
            Row{.shows = "MOVES", .x = 390, .y = 120, .fontSize = 20, .at = At::Right},
            Row{.shows = "TIME", .x = 460, .y = 120, .fontSize = 20, .at = At::Right},
            Row{.shows = "rect 440x4", .x = 240, .y = 120 + 11 + 4, .alpha = 0.25},
            Row{.shows = "back64", .x = 40, .y = s.h - 40},
            Row{.shows = "reset96x48", .x = 480 - 54, .y = s.h - 40},
        };
        // Three lines are enough to pin the distance between them; nth picks the object belonging
        // to each line.
        for (int i = 0; i < 3; ++i) {
            // The lines stand at 148, 174 and 200. Each has its thin rule 13 further down, so the
            // first rule is at 161.
            const double y = 148 + 26.0 * i;
            rows.push_back(Row{.shows = "0", .x = 200, .y = y, .fontSize = 20, .at = At::Right, .nth = i});
            rows.push_back(Row{.shows = "threestar0", .x = 300, .y = y, .scale = 0.5, .nth = i});
            // Centred at 250 and 420 wide, the rule runs from 40 to 460. It ends level with the
            // header's rule, which runs from 20 to 460, but starts 20 further in.
            rows.push_back(Row{.shows = "rect 420x2", .x = 250, .y = y + 11 + 2, .alpha = 0.25, .nth = i});
        }
        layout::expectLayout(view(), rows);
        const plat::DisplayObject* name = layout::find(view(), "EX HRGLS 10");
        ASSERT_NE(name, nullptr);
        // The board's name starts at the same left edge, 20, as its header, while the columns of
        // numbers line up with their headers on the right.
        layout::expectPlaced(*name, Row{.x = 20, .y = 148, .at = At::Left});
        expectScrollHint(s.h);
        layout::expectBackdrop(view(), 0.05);
    }
}

TEST_F(MenuLayoutTest, MoreGames) {
    struct Screen {
        int pixelW, pixelH;
        double h, w, bh, pitch;
    };
    // The tablet's banners are the phone's at 0.8: 400 x 150 becomes 320 x 120. The distance
    // shrinks from 170 to 140, so the space between two banners stays 20 on both.
    for (const Screen& s : {Screen{540, 960, PHONE_H, 400, 150, 170}, Screen{768, 1024, TABLET_H, 320, 120, 140}}) {
        SCOPED_TRACE(s.h);
        if (s.pixelW != 540) onTablet();
        settleOn("scene.MoreGames");
        std::vector<Row> rows = {
            Row{.shows = "TRY THESE GAMES TOO!", .x = 240, .y = 36, .fontSize = 36},
            Row{.shows = "back64", .x = 40, .y = s.h - 40},
        };
        std::vector<const plat::DisplayObject*> banners;
        // The banners are looked for among the heading's siblings, so heading and banners have to
        // stay in one group.
        const auto& group = static_cast<const plat::Group&>(*layout::find(view(), "TRY THESE GAMES TOO!")->parent());
        for (const auto& child : group.children())
            if (layout::shows(*child).rfind("promo/hads/", 0) == 0) banners.push_back(child.get());
        // Checked before the positions, so that a missing banner is reported as a wrong count and
        // not as a row of shifted places.
        ASSERT_EQ(banners.size(), 11u);
        for (size_t i = 0; i < banners.size(); ++i) {
            SCOPED_TRACE(i);
            // The heights run far past the screen: on the phone the eleventh banner is centred at
            // 135 + 10 x 170 = 1835. It can still be checked, because the place is read from the
            // object and not from the picture.
            layout::expectPlaced(*banners[i], Row{.x = 240, .y = 135 + s.pitch * static_cast<double>(i), .w = s.w, .h = s.bh});
        }
        layout::expectLayout(view(), rows);
        layout::expectBackdrop(view(), 0.1);
    }
}

}  // namespace
