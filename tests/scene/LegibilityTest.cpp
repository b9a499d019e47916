// Every text a player reads, on every screen and overlay, on the phone, the
// tablet and a notched phone, with each wood stain: at least 4.5:1 against
// what lies right behind it (3:1 for large titles), measured on the frame.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "LayoutTable.h"
#include "dialog/CodeEntry.h"
#include "dialog/GameOver.h"
#include "dialog/Palette.h"
#include "dialog/Paused.h"
#include "scene/Info.h"
#include "scene/MenuFixture.h"
#include "scene/MoreGames.h"
#include "scene/Options.h"
#include "scene/Play.h"
#include "scene/Scoring.h"
#include "scene/Daily.h"
#include "scene/Select.h"
#include "scene/Stats.h"
#include "scene/TextContrast.h"
#include "scene/Title.h"

namespace {

// Walks the game's screens, overlays and system panels, and checks on drawn frames that texts
// stand out, that hole numbers are large and on top, and that panels use the wood of the theme and
// hide what lies below. The tests share one table from screens(): backToTitle() clears the last
// screen, show() brings up the next, and roots() then says which display objects to examine.
// Settings in USR->data are written after startToTitle() and before the screen under test is
// opened. Rows are picked out by their name, so those strings must agree wherever they appear.
struct Device {
    const char* name;
    int w, h;
    plat::Insets safe;
};
// The parameter suites index this table and take its length from std::size, so a new row adds its
// own cases.
const Device kDevices[] = {
    {"phone", 540, 960, {}},
    {"tablet", 768, 1024, {}},
    {"notched phone", 540, 960, {80, 60, 0, 0}},
};

// The five wood stains the options screen offers.
const std::array<double, 3> kStains[] = {
    {1, 0.95, 0.85}, {0.96, 0.85, 0.6}, {1, 0.95, 0.6}, {0.93, 0.98, 0.8}, {0.9, 0.9, 0.92},
};

// Large titles (drawn at 32 units or more) need 3:1, every other text 4.5:1.
double floorFor(double fontSize) { return fontSize >= 32 ? 3.0 : 4.5; }

}  // namespace

// Shared by the screen walk and the hole numbers check.
class ScreenTextFixture : public GameFixture {
protected:
    // Call roots only after show: the objects it returns belong to the screen that show has just
    // opened. An entry of the result can be null.
    struct Screen {
        const char* name;
        std::function<void()> show;                          // brings it up from the title
        std::function<std::vector<plat::DisplayObject*>()> roots;  // where its texts live
    };

    // An open overlay wins over the scene beneath it, so a dialog is measured by its own texts.
    // With neither present the result is one null pointer, not an empty vector.
    std::vector<plat::DisplayObject*> topView() {
        Scene* s = storyboard->getTopmostOverlay();
        if (!s) s = storyboard->getCurrentScene();
        return {s ? s->view.get() : nullptr};
    }
    // The scene named by parent must already be current. A failed ASSERT_TRUE leaves only this
    // helper, and the caller carries on.
    void overlay(const char* name, const char* parent) {
        storyboard->showOverlay(name, {.effect = "fade", .time = 10, .isModal = true, .modalParentName = parent});
        ASSERT_TRUE(waitForOverlay(name));
        frames(30);
    }
    // Depth-first search below g, which is not itself compared. The first match in child order is
    // returned, or null; the tree keeps ownership.
    plat::DisplayObject* named(plat::Group& g, const std::string& name) {
        for (const auto& kid : g.children()) {
            if (kid->name == name) return kid.get();
            if (kid->kind() == plat::Kind::Group)
                if (auto* found = named(static_cast<plat::Group&>(*kid), name)) return found;
        }
        return nullptr;
    }

    // Closes whatever is open and comes back to a freshly built title.
    void backToTitle() {
        // The alert belongs to the engine and not to the storyboard, so the overlay loop below
        // would not close it.
        if (engine->native().alertShowing()) engine->native().cancelAlert();
        // Overlays can be stacked, so they are hidden one at a time, with a few frames for each to
        // go before the count is read again.
        while (storyboard->getOverlayCount() > 0) {
            storyboard->hideOverlay({});
            frames(5);
        }
        if (storyboard->getCurrentSceneName() != Title::NAME) go(Title::NAME);
    }

    std::vector<Screen> screens();
};

// The parameters are an index into kDevices, an index into kStains and the dark theme flag: (2, 1,
// true) is the notched phone with the second stain in the dark theme.
class LegibilityTest : public ScreenTextFixture,
                       public ::testing::WithParamInterface<std::tuple<size_t, size_t, bool>> {};
class HoleNumbersTest : public ScreenTextFixture {};
class PanelWoodTest : public ScreenTextFixture {};

// The closures hold this fixture's pointer and must not outlive it. Other tests select rows by
// name, so a renamed row has to be renamed there too.
std::vector<ScreenTextFixture::Screen> ScreenTextFixture::screens() {
        // The inner lambda copies n, because the parameter is gone by the time show runs.
        auto scene = [this](const char* n) {
            return [this, n] {
                go(n);
                frames(40);
            };
        };
        auto view = [this] { return topView(); };
        // Each overlay row first goes to the scene it names as parent. The strip and alert rows go
        // nowhere and so rely on backToTitle() having run; neither is a storyboard overlay, which
        // is why they bring their own roots instead of using topView().
        return {
            {"board list", scene(Select::NAME), view},
            {"streak page", scene(Daily::NAME), view},
            {"options", scene(Options::NAME), view},
            {"statistics", scene(Stats::NAME), view},
            {"scoring help", scene(Scoring::NAME), view},
            {"info", scene(Info::NAME), view},
            {"more games", scene(MoreGames::NAME), view},
            {"play", scene(Play::NAME), view},
            {"pause overlay", [this] { go(Play::NAME); frames(10); overlay(Paused::NAME, Play::NAME); }, view},
            {"game-over overlay", [this] { go(Play::NAME); frames(10); overlay(GameOver::NAME, Play::NAME); }, view},
            {"palette dialog", [this] { go(Options::NAME); overlay(Palette::NAME, Options::NAME); }, view},
            {"keypad", [this] { go(Info::NAME); overlay(CodeEntry::NAME, Info::NAME); }, view},
            {"back-key strip", [this] { pressBack(); frames(20); },
             [this] { return std::vector<plat::DisplayObject*>{named(display().stage(), "BackKeyWidget")}; }},
            {"alert", [this] {
                 // The handler does nothing, so cancelling the alert in backToTitle() resets no
                 // statistics.
                 engine->native().showAlert({"Reset statistics", "All statistics will be lost.", {"Cancel", "Reset"},
                                             [](int) {}});
                 frames(10);
             },
             [this] { return std::vector<plat::DisplayObject*>{&display().systemLayer()}; }},
        };
}

// Misses are collected as text rather than asserted one by one, so a single run lists every weak
// text on every screen.
TEST_P(LegibilityTest, EveryTextStandsOutFromWhatLiesBehindIt) {
    const Device& device = kDevices[std::get<0>(GetParam())];
    const size_t stain = std::get<1>(GetParam());
    const bool dark = std::get<2>(GetParam());
    startToTitle({.seed = 3, .pixelWidth = device.w, .pixelHeight = device.h, .safeArea = device.safe});
    USR->data->backgroundTint = kStains[stain];
    // The index counts from 1 while stain counts from 0: stain 1 is stored as 2.
    USR->data->backgroundTintIndex = int(stain) + 1;
    USR->data->darkTheme = dark;
    std::ostringstream failures, lowest;
    for (const Screen& screen : screens()) {
        backToTitle();
        screen.show();
        int seen = 0;
        double least = 100;
        for (const legibility::Reading& r : legibility::measure(display(), screen.roots())) {
            if (!r.drawn) continue;
            ++seen;
            least = std::min(least, r.ratio);
            // A ratio equal to the floor passes. At 3.2:1 a text of size 32 passes and one of size
            // 30 is listed.
            if (r.ratio < floorFor(r.fontSize))
                failures << screen.name << ": \"" << r.text << "\" (size " << r.fontSize << ") " << std::fixed
                         << std::setprecision(2) << r.ratio << ":1\n";
        }
        // Without this a screen that yields no drawn text would pass, having nothing to list.
        EXPECT_GT(seen, 0) << screen.name << " shows no text";
        lowest << "  " << screen.name << ": " << std::setprecision(3) << least << ":1\n";
    }
    std::cerr << "lowest contrast per screen, " << device.name << ", stain " << stain + 1 << (dark ? ", dark" : "")
              << ":\n" << lowest.str();
    // Pictures are written only on request and for one stain. The dark suite uses that same stain,
    // so both looks are covered, told apart by the file name prefix.
    if (std::getenv("VELLORA_SHOTS") && stain == 1) {
        const std::string look = dark ? "dark-" : "day-";
        for (const char* name : {Options::NAME, Select::NAME}) {
            backToTitle();
            go(name);
            frames(30);
            screenshot(look + name + "-" + device.name + ".png");
        }
        for (const Screen& screen : screens()) {
            const std::string n = screen.name;
            if (n != "palette dialog" && n != "keypad" && n != "back-key strip" && n != "alert") continue;
            backToTitle();
            screen.show();
            screenshot("panel-" + look + n + "-" + device.name + ".png");
        }
    }
    // Checked last, so the contrast summary and the pictures come out even when the case fails.
    EXPECT_EQ(failures.str(), "");
}

// 3 devices by 5 stains, all in the light theme, make 15 cases.
INSTANTIATE_TEST_SUITE_P(DevicesAndStains, LegibilityTest,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kDevices)),
                                            ::testing::Range<size_t>(0, std::size(kStains)), ::testing::Values(false)));
// The dark theme, with the default stain over it.
INSTANTIATE_TEST_SUITE_P(DarkTheme, LegibilityTest,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kDevices)),
                                            ::testing::Values<size_t>(1), ::testing::Values(true)));

// The "123" option: every number is drawn above the pegs, its digits at
// least 14 pixels high on the phone and clear of what lies behind.
TEST_F(HoleNumbersTest, NumbersAreLargeAndClearOnEveryBoardSize) {
    for (const char* board : {"triangle15_12345", "xhexagon20_25652"}) {
        startToTitle({.seed = 3});
        // Both settings are in place before Play is opened, so the board is built with them.
        USR->data->wantDrawNums = true;
        USR->data->layout = board;
        go(Play::NAME);
        frames(20);
        plat::DisplayObject* numbers = named(display().stage(), "hole numbers");
        ASSERT_NE(numbers, nullptr) << board;
        const auto& siblings = numbers->parent()->children();
        EXPECT_EQ(siblings.back().get(), numbers) << board << ": the numbers are drawn after every peg";
        int count = 0;
        for (const legibility::Reading& r : legibility::measure(display(), {numbers})) {
            ++count;
            // Here an undrawn text is a failure, where the screen walk skips it.
            EXPECT_TRUE(r.drawn) << board << " " << r.text;
            EXPECT_GE(r.inkHeight, 14) << board << " " << r.text;
            EXPECT_GE(r.ratio, 4.5) << board << " " << r.text;
        }
        // One reading per child shows that no number was left out of the measurement.
        EXPECT_EQ(count, static_cast<int>(static_cast<plat::Group*>(numbers)->children().size()));
        // Keeps an empty group from passing, since 0 readings would equal 0 children.
        EXPECT_GE(count, 15) << board;
        EXPECT_TRUE(screenshot(std::string("hole-numbers-") + board + ".png"));
    }
}

// The palette dialog, the keypad, the back-key strip and the alert are boxed
// in the light wood by day and in the dark wood with the dark theme.
TEST_F(PanelWoodTest, PanelsTakeTheWoodOfTheTheme) {
    const char* panels[] = {"palette dialog", "keypad", "back-key strip", "alert"};
    for (const bool dark : {false, true}) {
        startToTitle({.seed = 3});
        USR->data->darkTheme = dark;
        const std::string want = dark ? "images/panel_night.png" : "images/panel.png";
        const std::string other = dark ? "images/panel.png" : "images/panel_night.png";
        for (const Screen& screen : screens()) {
            // Making one side a std::string compares the characters; two const char* would compare
            // addresses.
            if (std::find(std::begin(panels), std::end(panels), std::string(screen.name)) == std::end(panels)) continue;
            SCOPED_TRACE(std::string(screen.name) + (dark ? ", dark" : ", day"));
            backToTitle();
            screen.show();
            int wanted = 0, others = 0;
            const plat::DisplayObject* box = nullptr;
            // A std::function, because the lambda has to call itself. A box is recognised as a
            // group named after its wood image; the comma keeps the count and the pointer under
            // the same condition.
            std::function<void(const plat::DisplayObject&)> walk = [&](const plat::DisplayObject& o) {
                if (o.kind() == plat::Kind::Group && o.name == want) ++wanted, box = &o;
                others += o.name == other;
                if (o.kind() == plat::Kind::Group)
                    for (const auto& kid : static_cast<const plat::Group&>(o).children()) walk(*kid);
            };
            for (plat::DisplayObject* root : screen.roots())
                if (root) walk(*root);
            EXPECT_EQ(wanted, 1);
            EXPECT_EQ(others, 0);
            // The box may still be null here, as a failed EXPECT_EQ does not end the test.
            if (box && std::string(screen.name) == "back-key strip") {
                // 200 x 30 at alpha 0.9, centred 15 below the top.
                const plat::Bounds b = box->contentBounds();
                EXPECT_NEAR(b.width(), 200, 0.5);
                EXPECT_NEAR(b.height(), 30, 0.5);
                EXPECT_NEAR((b.xMin + b.xMax) / 2, 240, 0.5);
                EXPECT_NEAR((b.yMin + b.yMax) / 2, 15, 0.5);
                ASSERT_NE(box->parent(), nullptr);
                EXPECT_DOUBLE_EQ(box->parent()->alpha, 0.9);
            }
        }
        stop();
    }
}

// The two dialogs sit in a group at alpha 0.95, yet their boxes stay solid:
// a text of the screen below does not show through the field.
TEST_F(PanelWoodTest, TheScreenBelowDoesNotShowThroughTheDialogs) {
    const struct {
        const char* panel;
        const char* below;  // a text of the screen below that crosses the box
        double x;           // a point of the box's field on that text's line
    } cases[] = {{"palette dialog", "STARTING POSITION", 140}, {"keypad", "LIKE THIS GAME?  RATE IT!", 120}};
    startToTitle({.seed = 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        backToTitle();
        for (const Screen& screen : screens())
            if (std::string(screen.name) == c.panel) screen.show();
        // The current scene stays the one underneath while the dialog is open, so this is the
        // screen that must not show through.
        Scene* under = storyboard->getCurrentScene();
        ASSERT_TRUE(under && under->view);
        auto* text = const_cast<plat::DisplayObject*>(layout::find(*under->view, c.below));
        ASSERT_NE(text, nullptr);
        const plat::Bounds b = text->contentBounds();
        // Turns layout units, 480 across, into pixels: at 540 pixels k is 1.125, and x = 140 lands
        // on pixel 157 after truncation.
        const double k = display().metrics().pixelWidth / 480.0;
        const int px = int(c.x * k), py = int((b.yMin + b.yMax) / 2 * k);
        display().render();
        const plat::Color with = display().readPixel(px, py);
        // Only this text changes between the two renders. No frames() call comes between them, so
        // no animation step can alter the pixel.
        text->isVisible = false;
        display().render();
        const plat::Color without = display().readPixel(px, py);
        // Allows two steps of an 8-bit channel. A white text over black seen through a box at
        // alpha 0.95 would shift it by 0.05, nearly 13 steps.
        EXPECT_NEAR(with.r, without.r, 2 / 255.0);
        EXPECT_NEAR(with.g, without.g, 2 / 255.0);
        EXPECT_NEAR(with.b, without.b, 2 / 255.0);
    }
}
