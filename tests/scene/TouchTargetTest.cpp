// Every control of every screen, on the phone and the tablet, is large enough
// to hit: its touch area is at least 59 content units each way (44 CSS px on
// a 360 px phone), or as large as its neighbours leave room for and never
// under 48 (36 CSS px); no two touch areas overlap. Touch areas may reach
// past the drawing; the drawing never moves for it.
#include <algorithm>
#include <functional>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "GameFixture.h"
#include "LayoutTable.h"
#include "core/UserData.h"
#include "dialog/CodeEntry.h"
#include "dialog/GameOver.h"
#include "dialog/Palette.h"
#include "dialog/Paused.h"
#include "game/Implementation.h"
#include "scene/Info.h"
#include "scene/MoreGames.h"
#include "scene/Options.h"
#include "scene/Play.h"
#include "scene/Scoring.h"
#include "scene/Select.h"
#include "scene/Stats.h"
#include "scene/Title.h"

namespace {

// At 48 units to 36 px, one unit is 0.75 px, so 59 units come to 44.25 px, just over the 44
// wanted.
constexpr double kWanted = 59;  // 44 CSS px on a 360 px wide phone
constexpr double kLeast = 48;   // 36 CSS px

// w and h are the pixel size handed to the engine at start. The areas measured below are in
// content units, so the two must not be compared directly.
struct Device {
    const char* name;
    int w, h;
};
// The two shapes differ, 9:16 against 3:4, so a layout that has room on one may be crowded on the
// other.
const Device kDevices[] = {{"phone", 540, 960}, {"tablet", 768, 1024}};

struct Target {
    std::string name;
    plat::Bounds area;
};

class TouchTargetTest : public GameFixture {
protected:
    // show runs with the title scene up and no overlay open, and must leave the screen settled
    // enough to measure.
    struct Screen {
        const char* name;
        std::function<void()> show;
    };

    void overlay(const char* name, const char* parent, const nlohmann::json& params = nullptr) {
        storyboard->showOverlay(name, {.effect = "fade", .time = 10, .params = params, .isModal = true,
                                       .modalParentName = parent});
        // A failed ASSERT_TRUE returns from this helper only: the frames below are skipped, the
        // failure is recorded and the caller carries on.
        ASSERT_TRUE(waitForOverlay(name));
        frames(30);
    }
    void backToTitle() {
        if (engine->native().alertShowing()) engine->native().cancelAlert();
        // Looping until the count is zero also closes overlays stacked on one another. The frames
        // in between let each hide take effect before the count is read again.
        while (storyboard->getOverlayCount() > 0) {
            storyboard->hideOverlay({});
            frames(5);
        }
        if (storyboard->getCurrentSceneName() != Title::NAME) go(Title::NAME);
        frames(5);
    }
    void playGame(bool practice) {
        // Both settings go in before the scene change, so they are in place when the play scene is
        // entered.
        USR->data->wantPractice = practice;
        USR->data->layout = "xhourglass10";
        go(Play::NAME);
        frames(30);
    }
    void playToTheEnd(bool practice) {
        playGame(practice);
        Game->onFirstInteraction();
        // Both calls, joined by the comma, form the loop body: play the first legal move, then let
        // the board update its state so that isOver() can change. front() needs a non-empty list,
        // so this relies on the game being over once no move is left.
        while (!Game->isOver()) Game->board()->performMove(Game->board()->getListOfPossibleMoves().front()),
            Game->board()->checkGameState();
        ASSERT_TRUE(waitForOverlay(GameOver::NAME, 200));
        frames(30);
    }

    std::vector<Screen> screens() {
        // The inner lambda copies this and n, because it is called after screens() has returned.
        auto scene = [this](const char* n) {
            return [this, n] {
                go(n);
                frames(40);
            };
        };
        return {
            {"title", [this] { frames(10); }},
            {"board list", scene(Select::NAME)},
            {"options", scene(Options::NAME)},
            {"statistics", scene(Stats::NAME)},
            {"scoring help", scene(Scoring::NAME)},
            {"info", scene(Info::NAME)},
            {"more games", scene(MoreGames::NAME)},
            {"play", [this] { playGame(false); }},
            {"play, practice", [this] { playGame(true); }},
            {"pause overlay", [this] { playGame(false); overlay(Paused::NAME, Play::NAME); }},
            {"game-over overlay", [this] { playToTheEnd(false); }},
            {"game-over overlay, practice", [this] { playToTheEnd(true); }},
            {"palette dialog", [this] { go(Options::NAME); overlay(Palette::NAME, Options::NAME); }},
            {"keypad", [this] { go(Info::NAME); overlay(CodeEntry::NAME, Info::NAME); }},
        };
    }

    // The controls on screen: every shown object that takes touches, but not
    // the surfaces that take a whole screen (drag surfaces, touch catchers,
    // dimming) and not what a clip hides.
    std::vector<Target> targets() {
        // With an overlay up, only its own controls are measured, not those of the scene beneath
        // it.
        Scene* s = storyboard->getTopmostOverlay();
        if (!s) s = storyboard->getCurrentScene();
        std::vector<Target> out;
        // The empty list is not a silent pass: the test reports it as "no controls found".
        if (!s || !s->view) return out;
        const double w = display().metrics().contentWidth, h = display().metrics().contentHeight;
        // Held in a std::function so that the lambda can call itself by name. clip is the box of
        // the nearest enclosing container, or null where nothing clips.
        std::function<void(plat::DisplayObject&, const plat::Bounds*)> walk = [&](plat::DisplayObject& o,
                                                                                const plat::Bounds* clip) {
            // An invisible object that still takes hits counts as a control. Anything skipped here
            // takes its children with it.
            if (!o.isVisible && !o.isHitTestable) return;
            plat::Bounds box;
            // box lives in this call's frame, which outlasts the walk over the children, so the
            // pointer passed down stays valid.
            if (o.kind() == plat::Kind::Container) {
                box = o.contentBounds();
                clip = &box;
            }
            if (o.onTouch) {
                const plat::Bounds a = o.touchBounds();
                // Both limits must be met: on a 480 by 800 content area, 432 wide and 240 high. A
                // full-width button of ordinary height is therefore still checked.
                const bool surface = a.width() >= 0.9 * w && a.height() >= 0.3 * h;
                // The whole area must lie inside the clip, give or take one unit, so a list row
                // scrolled half out of view is not measured.
                const bool shown = !clip || (a.xMin >= clip->xMin - 1 && a.xMax <= clip->xMax + 1 &&
                                             a.yMin >= clip->yMin - 1 && a.yMax <= clip->yMax + 1);
                const bool onScreen = a.xMax > 0 && a.xMin < w && a.yMax > 0 && a.yMin < h;
                if (!surface && shown && onScreen) out.push_back({describe(o), a});
                // This return also covers surfaces and hidden objects, so nothing below an object
                // with a touch handler is visited.
                return;  // a control's own parts are not controls
            }
            if (auto* g = dynamic_cast<plat::Group*>(&o))
                for (const auto& c : g->children()) walk(*c, clip);
        };
        walk(*s->view, nullptr);
        return out;
    }
    // The result only labels messages and the table; no check depends on it.
    static std::string describe(const plat::DisplayObject& o) {
        if (!o.name.empty()) return o.name;
        if (std::string shown = layout::shows(o); !shown.empty()) return shown;
        if (auto* g = dynamic_cast<const plat::Group*>(&o)) {
            for (const auto& c : g->children())
                if (std::string d = describe(*c); !d.empty()) return d;
        }
        std::ostringstream s;
        s << "kind " << static_cast<int>(o.kind());
        return s.str();
    }
    static bool overlap(const plat::Bounds& a, const plat::Bounds& b) {
        // The 0.01 margin lets areas share an edge: with one ending at 100 and the next starting
        // at 100, 100 < 99.99 is false, so they do not overlap.
        return a.xMin < b.xMax - 0.01 && b.xMin < a.xMax - 0.01 && a.yMin < b.yMax - 0.01 && b.yMin < a.yMax - 0.01;
    }
    // The box of the wanted size centred on a target's area, each way.
    static plat::Bounds grown(const plat::Bounds& a) {
        plat::Bounds g = a;
        const double cx = (a.xMin + a.xMax) / 2, cy = (a.yMin + a.yMax) / 2;
        // Each axis grows on its own, and one already large enough is kept. A span of 100 to 140
        // has its centre at 120 and becomes 90.5 to 149.5.
        if (g.width() < kWanted) g.xMin = cx - kWanted / 2, g.xMax = cx + kWanted / 2;
        if (g.height() < kWanted) g.yMin = cy - kWanted / 2, g.yMax = cy + kWanted / 2;
        return g;
    }
};

TEST_F(TouchTargetTest, EveryControlIsLargeEnoughOnEveryScreen) {
    // Failures are gathered as text and checked once at the end, so one run lists the problems of
    // both devices.
    std::ostringstream failures, table;
    for (const Device& d : kDevices) {
        startToTitle({.seed = 3, .pixelWidth = d.w, .pixelHeight = d.h});
        for (const Screen& screen : screens()) {
            backToTitle();
            screen.show();
            std::vector<Target> all = targets();
            // A target wholly inside another's area is part of that control
            // (the words on a button's line that act as the button does).
            std::erase_if(all, [&](const Target& t) {
                return std::any_of(all.begin(), all.end(), [&](const Target& o) {
                    return &o != &t && o.area.xMin <= t.area.xMin && o.area.xMax >= t.area.xMax &&
                           o.area.yMin <= t.area.yMin && o.area.yMax >= t.area.yMax &&
                           (o.area.width() > t.area.width() || o.area.height() > t.area.height());
                });
            });
            const std::string where = std::string(d.name) + ", " + screen.name;
            if (all.empty()) failures << where << ": no controls found\n";
            for (std::size_t i = 0; i < all.size(); ++i) {
                const Target& t = all[i];
                const double least = std::min(t.area.width(), t.area.height());
                table << where << ": " << t.name << " " << std::fixed << std::setprecision(1) << t.area.width()
                      << " x " << t.area.height() << "\n";
                bool crowded = false;  // growing to the wanted size would overlap a neighbour
                for (std::size_t j = 0; j < all.size(); ++j) {
                    if (j == i) continue;
                    // i < j reports each overlapping pair once, while the crowding check below
                    // still looks at every neighbour.
                    if (overlap(t.area, all[j].area) && i < j)
                        failures << where << ": " << t.name << " and " << all[j].name << " overlap\n";
                    if (overlap(grown(t.area), all[j].area)) crowded = true;
                }
                // A target 52 wide and 70 high grows by 3.5 on each side. With a neighbour 3 units
                // away it is crowded and passes; with free space around it, it fails. At 47 wide
                // it fails either way.
                if (least < kLeast || (least < kWanted && !crowded))
                    failures << where << ": " << t.name << " is " << std::fixed << std::setprecision(1)
                             << t.area.width() << " x " << t.area.height() << (crowded ? " (crowded)" : "") << "\n";
            }
        }
        // Ends this device's run so that the next startToTitle() begins with its own screen size.
        stop();
    }
    if (std::getenv("VELLORA_TOUCH_TABLE")) std::cerr << table.str();
    EXPECT_EQ(failures.str(), "");
}

}  // namespace
