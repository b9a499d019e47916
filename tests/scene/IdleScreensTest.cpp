// Idle means idle: on a screen where nothing moves no frame is drawn; every
// screen settles on the picture that drawing every frame gives; a change on
// a still screen draws the very next frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/TestEngine.h"
#include "game/Spinner.h"
#include "scene/PlayFixture.h"

namespace {

class IdleScreensTest : public PlayFixture {
protected:
    bool drawsEveryFrame() const override { return true; }

    // Every service made anew on an engine that skips frames with no change
    // (as the game runs), or that draws each one.
    void restartDrawing(bool everyFrame) {
        dropGame();
        log.str("");
        startEngine({.seed = 5, .drawEveryFrame = true, .redrawUnchanged = everyFrame});
        makeGame();
    }
    std::uint64_t drawnOver(int n) {
        const std::uint64_t before = display().framesDrawn();
        frames(n);
        return display().framesDrawn() - before;
    }
    void goTo(const char* scene) {
        storyboard->gotoScene(scene, {.effect = "fade", .time = 100});
        ASSERT_TRUE(waitForScene(scene));
    }
    void overlay(const char* name, const char* parent, nlohmann::json params = nullptr) {
        storyboard->showOverlay(name, {.effect = "fade", .time = 100, .params = params, .isModal = true,
                                       .modalParentName = parent});
        ASSERT_TRUE(waitForOverlay(name));
    }

    struct Screen {
        const char* name;
        bool still;  // nothing on it moves once it has settled
        std::function<void(IdleScreensTest&)> reach;
    };
    struct Seen {
        std::uint64_t drawn = 0;
        bool moved = false;  // the picture at the end of the stretch differs from its start
        std::vector<unsigned char> picture;
    };
    static const std::vector<Screen>& screens();

    // Every screen in turn, each settled for four seconds: the frames drawn
    // over the next 300 frames (still screens) or 30 (moving ones), and the
    // picture then.
    std::vector<Seen> tour(bool everyFrame) {
        restartDrawing(everyFrame);
        std::vector<Seen> seen;
        for (const Screen& s : screens()) {
            s.reach(*this);
            if (HasFatalFailure()) return seen;
            frames(120);
            Seen one;
            const std::vector<unsigned char> first = display().readFrame();
            one.drawn = drawnOver(s.still ? 300 : 30);
            one.picture = display().readFrame();
            one.moved = one.picture != first;
            seen.push_back(std::move(one));
        }
        return seen;
    }
};

const std::vector<IdleScreensTest::Screen>& IdleScreensTest::screens() {
    // Moving: the turning backdrop behind every screen but the paused game,
    // the title's pulse, the scroll hint arrows, the dancing texts of play.
    static const std::vector<Screen> all = {
        {"title", false, [](IdleScreensTest& t) { t.goTo("scene.Title"); }},
        {"board list", false, [](IdleScreensTest& t) { t.goTo("scene.Select"); }},
        {"options", false, [](IdleScreensTest& t) { t.goTo("scene.Options"); }},
        {"palette", false,
         [](IdleScreensTest& t) { t.overlay("dialog.Palette", "scene.Options", {{"optionsScene", "scene.Options"}}); }},
        {"statistics", false, [](IdleScreensTest& t) { t.goTo("scene.Stats"); }},
        {"scoring help", false, [](IdleScreensTest& t) { t.goTo("scene.Scoring"); }},
        {"info", false, [](IdleScreensTest& t) { t.goTo("scene.Info"); }},
        {"code entry", false, [](IdleScreensTest& t) { t.overlay("dialog.CodeEntry", "scene.Info"); }},
        {"more games", false, [](IdleScreensTest& t) { t.goTo("scene.MoreGames"); }},
        {"play", false, [](IdleScreensTest& t) { t.startGame(); }},
        {"paused game", true, [](IdleScreensTest& t) { t.pauseWithButton(); }},
        {"game over", false,
         [](IdleScreensTest& t) {
             t.tap(t.paused()->button("play128"));
             ASSERT_TRUE(t.waitForNoOverlay());
             // A second back in play, as a player's first jump takes: the
             // pause button that slid back in has settled when the end of
             // the game is captured.
             t.frames(40);
             t.playFirstJumpsToTheEnd();
             ASSERT_TRUE(t.waitForOverlay(GameOver::NAME, 300));
         }},
    };
    return all;
}

TEST_F(IdleScreensTest, StillScreensDrawNothingAndEveryScreenLooksAsIfDrawnEveryFrame) {
    const std::vector<Seen> skipping = tour(false);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<Seen> drawing = tour(true);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(skipping.size(), screens().size());
    ASSERT_EQ(drawing.size(), screens().size());
    for (size_t i = 0; i < screens().size(); ++i) {
        const Screen& s = screens()[i];
        if (s.still) {
            EXPECT_EQ(skipping[i].drawn, 0u) << s.name << ": frames drawn over 300 still frames";
            EXPECT_EQ(drawing[i].drawn, 300u) << s.name;
        } else {
            EXPECT_EQ(skipping[i].drawn, 30u) << s.name << ": a moving screen draws every frame";
        }
        EXPECT_EQ(skipping[i].moved, !s.still) << s.name << ": the picture moved";
        ASSERT_FALSE(skipping[i].picture.empty()) << s.name;
        ASSERT_EQ(skipping[i].picture.size(), drawing[i].picture.size()) << s.name;
        size_t differing = 0;
        for (size_t k = 0; k < skipping[i].picture.size(); ++k)
            differing += skipping[i].picture[k] != drawing[i].picture[k] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << s.name << ": bytes unlike the picture drawn every frame";
    }
}

// On the paused game, each kind of change draws the frame it happens in,
// the picture shows it, and once it has settled nothing is drawn again.
TEST_F(IdleScreensTest, AChangeOnAStillScreenDrawsTheNextFrame) {
    restartDrawing(false);
    startGame();
    pauseWithButton();
    frames(120);
    ASSERT_EQ(drawnOver(60), 0u);
    const std::vector<unsigned char> still = display().readFrame();
    auto differs = [&] { return display().readFrame() != still; };

    // A tap on the music toggle: the button dims.
    tapOn(*paused()->button("music64")->object());
    EXPECT_GE(drawnOver(1), 1u) << "the tap on the toggle";
    frames(60);
    EXPECT_TRUE(differs()) << "the toggle shows off";
    EXPECT_EQ(drawnOver(300), 0u) << "settled again";

    // A tween on the panel's title.
    const std::vector<unsigned char> toggled = display().readFrame();
    plat::DisplayObject* panel = storyboard->getScene(Paused::NAME)->view.get();
    ASSERT_NE(panel, nullptr);
    engine->transitions().to(panel->ref(), {.time = 500, .alpha = 0.5});
    EXPECT_EQ(drawnOver(1), 1u) << "the tween's first frame";
    EXPECT_EQ(drawnOver(14), 14u) << "every frame of the tween";
    frames(60);
    EXPECT_NE(display().readFrame(), toggled) << "the overlay faded";
    EXPECT_EQ(drawnOver(300), 0u) << "the tween over";

    // A timer that moves the panel, and an alert drawn by the engine.
    engine->timers().performWithDelay(100, [&] { panel->x += 20; });
    EXPECT_EQ(drawnOver(2), 0u) << "not yet due";
    EXPECT_EQ(drawnOver(1), 1u) << "the timer moved the panel";
    frames(60);
    engine->native().showAlert({.title = "Quit?", .message = "", .buttons = {"No", "Yes"}, .onComplete = {}});
    EXPECT_EQ(drawnOver(1), 1u) << "the alert appears";
    frames(60);
    EXPECT_EQ(drawnOver(300), 0u) << "the alert waits, still";
}

// The faintest animation goes on too: the backdrop behind play, at alpha
// 0.02, changes pixels with every turn, so frames that turn it are drawn.
TEST(FaintBackdropTest, EveryTurnAtTheFaintestAlphaChangesPixels) {
    TestEngine t;
    plat::Display& d = t.engine->display();
    ASSERT_TRUE(t.stainedBackground());
    Spinner backdrop(d.stage(), 0.02);
    t.engine->step();
    std::vector<unsigned char> last = d.readFrame();
    for (int i = 0; i < 10; ++i) {
        backdrop.update();
        t.engine->step();
        std::vector<unsigned char> now = d.readFrame();
        EXPECT_NE(now, last) << "turn " << i + 1;
        last.swap(now);
    }
}

}  // namespace
