/*
 * Exercises the pause overlay on top of a running game: its entrance and layout, its two setting
 * switches, and the ways out of it. The fixture starts a game and presses the pause button; each
 * test then taps overlay buttons and reads the result from the settings, the scene names and the
 * traced scene events. Resuming hides the overlay and lets the play scene clear the shared paused
 * flag, while redo, list and home end the game and change scene, with an ad in between when one is
 * due. Timing is counted in frames of a thirtieth of a second, and the wait for ads runs on a
 * clock the tests advance by hand.
 */
#include "dialog/Paused.h"

#include <algorithm>

#include "LayoutTable.h"
#include "scene/AdCut.h"
#include "scene/PlayFixture.h"
#include "scene/Redo.h"

namespace {

class PausedTest : public PlayFixture {
protected:
    // A game begun with one jump made, then the pause overlay.
    void pauseAGameInProgress() {
        startGame();
        // Takes whichever move the board lists first, so the helper does not depend on a
        // particular board layout.
        playMove(Game->board()->getListOfPossibleMoves().front());
        frames(5);
        pauseWithButton();
    }
    double alphaOf(const char* frame) const { return paused()->button(frame)->object()->alpha; }
};

class PausedAudioTest : public PausedTest {
protected:
    // Opts this fixture into audio, since its tests ask the engine whether a channel is really
    // playing.
    bool withAudio() const override { return true; }
    bool songPlaying(const std::string& id) const {
        // A song that is not known yields null and counts as not playing, so the channel is read
        // only for a song that exists.
        const AudioManager::Song* s = AUD->song(id);
        return s && engine->audio().isChannelPlaying(s->channel);
    }
};

// The panel unfolds from a flat line over 100 ms (out-quad) while the
// dimming fades in over 200 ms (in-quad), then everything stands in place,
// on a 480 x 853 phone and a 480 x 640 tablet.
TEST_F(PausedTest, LayoutTableAndEntrance) {
    using layout::Row;
    for (const Device& d : {PHONE, TABLET}) {
        SCOPED_TRACE(d.name);
        restartOn(d);
        const double cy = d.h / 2;
        startGame();
        tap(play()->pauseButton());
        const DialogPanel* panel = paused()->panel();
        // The panel is checked before it is used, since the lines below read its parts straight
        // after the tap.
        ASSERT_NE(panel, nullptr);
        // Half open, the band grows up from its bottom edge.
        EXPECT_LT(panel->panel->yScale, 0.9);
        EXPECT_NEAR(panel->background->contentBounds().yMax, cy + 128, 0.5);
        // The loop checks before it advances, and frame 1 already stands for 33.3 ms, so the tap
        // itself accounts for the first step of the animation.
        for (int frame = 1; frame <= 6; ++frame) {
            SCOPED_TRACE(frame);
            const double t = frame * 1000.0 / 30;
            // Both ramps are capped at 1. At frame 1 unfold is 0.333, giving yScale 0.01 + 0.99 *
            // 0.556 = 0.56, and dim is 0.167, giving alpha 0.5 * 0.028 = 0.014. The panel is fully
            // open at frame 3 and the dimming complete at frame 6.
            const double unfold = std::min(t / 100, 1.0), dim = std::min(t / 200, 1.0);
            EXPECT_NEAR(panel->panel->yScale, 0.01 + 0.99 * (1 - (1 - unfold) * (1 - unfold)), 1e-6);
            EXPECT_NEAR(panel->dimTop->alpha, 0.5 * dim * dim, 1e-6);
            frames(1);
        }
        // A few frames past the end of both ramps, so the table below is compared with a panel at
        // rest.
        frames(5);
        layout::expectLayout(*paused()->view, {
            Row{.shows = "images/background.jpg", .x = 240, .y = cy, .w = 480, .h = 256, .alpha = 0.9, .scale = 1},
            Row{.shows = "dialogtop", .x = 240, .y = cy - 128, .w = 480, .h = 16},
            Row{.shows = "dialogbot", .x = 240, .y = cy + 128, .w = 480, .h = 16},
            Row{.shows = "PAUSED", .x = 240, .y = cy - 80, .fontSize = 36},
            Row{.shows = "play128", .x = 240, .y = cy + 12},
            Row{.shows = "music64", .x = 80 - 35, .y = cy + 40, .alpha = 1},
            Row{.shows = "sound64", .x = 80 + 35, .y = cy + 40, .alpha = 1},
            Row{.shows = "redo64", .x = 400, .y = cy - 30},
            Row{.shows = "list64", .x = 400 - 35},
            Row{.shows = "home64", .x = 400 + 35},
        });
        EXPECT_DOUBLE_EQ(panel->root->alpha, 0.95);
        // The dimming meets the band and reaches the screen's edges.
        layout::expectPlaced(*panel->dimTop, Row{.x = 240, .y = 0, .w = 480, .alpha = 0.5, .at = layout::At::Top});
        layout::expectPlaced(*panel->dimTop, Row{.y = cy - 128, .at = layout::At::Bottom});
        layout::expectPlaced(*panel->dimBottom, Row{.y = cy + 128, .w = 480, .alpha = 0.5, .at = layout::At::Top});
        layout::expectPlaced(*panel->dimBottom, Row{.y = d.h, .at = layout::At::Bottom});
        // The whole trace is compared, so on the second device it must hold one entrance and
        // nothing from the first.
        EXPECT_EQ(traced("POZ"), (std::vector<std::string>{"createScene()", "willEnterScene()", "enterScene()"}));
    }
}

// Each tap has to change three things at once: the setting in memory, the saved copy and the
// button's alpha, which is 1 for on and 0.4 for off.
TEST_F(PausedTest, SwitchesToggleTheirSettingSaveItAndShowItByAlpha) {
    pauseAGameInProgress();
    EXPECT_DOUBLE_EQ(alphaOf("music64"), 1);
    EXPECT_DOUBLE_EQ(alphaOf("sound64"), 1);
    tap(paused()->button("music64"));
    EXPECT_FALSE(data().wantMusic);
    EXPECT_EQ(savedSettings()["wantMusic"], false);
    EXPECT_DOUBLE_EQ(alphaOf("music64"), 0.4);
    tap(paused()->button("sound64"));
    EXPECT_FALSE(data().wantSound);
    EXPECT_EQ(savedSettings()["wantSound"], false);
    EXPECT_DOUBLE_EQ(alphaOf("sound64"), 0.4);
    tap(paused()->button("music64"));
    tap(paused()->button("sound64"));
    EXPECT_TRUE(data().wantMusic && data().wantSound);
    EXPECT_DOUBLE_EQ(alphaOf("music64"), 1);
    EXPECT_DOUBLE_EQ(alphaOf("sound64"), 1);
    EXPECT_TRUE(PAU->isPlayPaused) << "the switches do not resume play";
}

TEST_F(PausedTest, AnOverlayBuiltWithSettingsOffShowsThemOff) {
    // Set before the overlay exists, so the dimmed button must come from reading the setting at
    // creation and not from a tap.
    USR->data->wantSound = false;
    startGame();
    pauseWithButton();
    EXPECT_DOUBLE_EQ(alphaOf("sound64"), 0.4);
    EXPECT_DOUBLE_EQ(alphaOf("music64"), 1);
}

TEST_F(PausedAudioTest, EitherSwitchBringsTheSongBackWhilePlayStaysPaused) {
    for (const char* which : {"sound64", "music64"}) {
        SCOPED_TRACE(which);
        restart();
        startGame();
        pauseWithButton();
        // Pausing has to silence the song first, otherwise finding it playing after the tap would
        // prove nothing.
        ASSERT_FALSE(songPlaying("ingame"));
        tap(paused()->button(which));  // music off and on again for the music switch
        // One tap on the sound switch turns sound off and is enough to bring the song back. The
        // music switch needs the second tap, because the first turns music off.
        if (std::string(which) == "music64") tap(paused()->button(which));
        EXPECT_TRUE(songPlaying("ingame"));
        EXPECT_TRUE(PAU->isPlayPaused);
        // The song may return, but the game clock must not: the tick count has to stay the same
        // over ten frames.
        const int ticks = Game->playData->ticks;
        frames(10);
        EXPECT_EQ(Game->playData->ticks, ticks);
    }
}

// Redo, list and home leave the unfinished game in the count of ended
// games, once, without touching the board's records.
TEST_F(PausedTest, EveryWayOutRecordsTheUnfinishedGameOnce) {
    struct Case {
        const char* button;
        const char* trace;
        const char* target;
    };
    for (const Case& c : {Case{"redo64", "onRedoPress", Redo::NAME}, Case{"list64", "onListPress", "scene.Select"},
                          Case{"home64", "onHomePress", "scene.Title"}}) {
        SCOPED_TRACE(c.button);
        restart();
        // A copy taken before the game starts, so the comparison at the end covers the whole game
        // and its exit.
        const StatsTable statsBefore = data().stats;
        pauseAGameInProgress();
        tap(paused()->button(c.button));
        EXPECT_EQ(countTraced("POZ", c.trace), 1);
        EXPECT_EQ(storyboard->getCurrentSceneName(), c.target);
        EXPECT_EQ(data().overCount, 1);
        // List and home simply lose the play scene. Redo goes on into a new one, so for that route
        // arriving at the play scene also ends the wait.
        ASSERT_TRUE(waitFor([&] { return play() == nullptr || storyboard->getCurrentSceneName() == Play::NAME; }));
        // A full second more gives a late second recording, from the old scene's destruction, time
        // to show up in the count.
        frames(30);
        EXPECT_EQ(data().overCount, 1) << "recorded once though the game was both exited and destroyed";
        EXPECT_EQ(savedSettings()["overCount"], 1);
        EXPECT_TRUE(data().stats == statsBefore);
        EXPECT_EQ(storyboard->getNamedOverlay(Paused::NAME), nullptr);
        EXPECT_EQ(net->shows, 0);
    }
}

// 200 ms of the restart scene over the old game, two frames of it alone,
// then 100 ms into a new game on the same board.
TEST_F(PausedTest, RestartRunsThroughTheRestartSceneIntoANewGame) {
    pauseAGameInProgress();
    // Copied as a string, because the new game must be compared with the board of the old one
    // after the restart.
    const std::string layout = Game->playData->layout;
    tap(paused()->button("redo64"));
    ASSERT_EQ(storyboard->getCurrentSceneName(), Redo::NAME);
    // Waiting for the traced entrance gives a fixed starting point, so the single frames below can
    // be counted exactly.
    ASSERT_TRUE(waitFor([&] { return countTraced("RDO", "enterScene()") == 1; }));
    EXPECT_EQ(play(), nullptr) << "the old game went before the restart scene entered";
    // Still one: passing through the restart scene does not count as a game, only the beginning of
    // play does.
    EXPECT_EQ(data().playCount, 1);
    frames(1);
    EXPECT_EQ(storyboard->getCurrentSceneName(), Redo::NAME);
    frames(1);
    EXPECT_EQ(storyboard->getCurrentSceneName(), Play::NAME);
    ASSERT_NE(play(), nullptr);
    frames(3);  // 100 ms
    EXPECT_EQ(countTraced("PLA", "enterScene()"), 2);
    EXPECT_EQ(data().playCount, 2) << "the new game is counted as it begins";
    EXPECT_FALSE(PAU->isPlayPaused);
    EXPECT_EQ(Game->playData->layout, layout);
    // The new game's clock has not moved yet although the paused flag is already cleared.
    EXPECT_EQ(Game->playData->ticks, 0);
    EXPECT_EQ(traced("RDO"), (std::vector<std::string>{"createScene()", "willEnterScene()", "enterScene()",
                                                       "exitScene()", "destroyScene()"}));
}

// Six games begun and more than 90 seconds since the first overlay: the
// way out passes through the ad, then on to the target.
TEST_F(PausedTest, LeavingThroughTheAdWhenOneIsDueAndLoaded) {
    // Starting the game raises this to six, the number of games at which an ad may be due.
    USR->data->playCountPersist = 5;
    startGame();  // the sixth game
    pauseWithButton();
    EXPECT_FALSE(paused()->adDecision().wantToShowAd) << "the first overlay only starts the wait";
    tap(paused()->button("play128"));
    // The overlay must be gone and touches accepted again before the pause button can be pressed a
    // second time.
    ASSERT_TRUE(waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); }));

    // One second past the limit of 90. The test after this one stops at exactly 90 and gets no ad,
    // so the comparison is a strict one.
    nowSeconds += 91;
    pauseWithButton();
    EXPECT_TRUE(paused()->adDecision().wantToShowAd);
    EXPECT_EQ(traced("POZ.AD").back(), "wantToShowAd=true ableToShowAd=true");
    tap(paused()->button("home64"));
    EXPECT_EQ(storyboard->getCurrentSceneName(), AdCut::NAME);
    ASSERT_TRUE(waitFor([&] { return net->shows == 1; }));
    EXPECT_EQ(play(), nullptr);
    // No jump was made in this game, yet leaving it still adds to the count of ended games.
    EXPECT_EQ(data().overCount, 1);
    // The ad scene stays until the ad is closed; that is what lets it go on to the title, the
    // target of the home button.
    net->close();
    ASSERT_TRUE(waitForScene("scene.Title"));
}

TEST_F(PausedTest, NinetySecondsAreNotEnoughForAnAd) {
    USR->data->playCountPersist = 5;
    startGame();
    pauseWithButton();
    tap(paused()->button("play128"));
    ASSERT_TRUE(waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); }));
    // Exactly the limit, with the game count already high enough, so the time alone holds the ad
    // back and list leads straight to its scene.
    nowSeconds += 90;
    pauseWithButton();
    EXPECT_FALSE(paused()->adDecision().wantToShowAd);
    tap(paused()->button("list64"));
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Select");
    EXPECT_EQ(net->shows, 0);
}

TEST_F(PausedTest, ResumeHidesTheOverlayAndTellsThePlayScene) {
    pauseAGameInProgress();
    tap(paused()->button("play128"));
    EXPECT_EQ(countTraced("POZ", "onPlayPress"), 1);
    ASSERT_TRUE(waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); }));
    EXPECT_EQ(paused(), nullptr);
    EXPECT_FALSE(PAU->isPlayPaused);
    EXPECT_EQ(traced("POZ").back(), "destroyScene()");
    // With no overlay left, the play scene is on top again.
    EXPECT_EQ(storyboard->getTopmostSceneName(), Play::NAME);
    // A game-over overlay ending, or an overlay ending without params, resumes nothing.
    PAU->isPlayPaused = true;
    // Resuming needs both the pause overlay's name and the resume parameter. The first call has
    // the parameter but another overlay's name, the second has the name but null parameters, so
    // the flag set just before must survive both.
    play()->overlayEnded({"overlayEnded", {{"resume", true}}, GameOver::NAME});
    play()->overlayEnded({"overlayEnded", nullptr, Paused::NAME});
    EXPECT_TRUE(PAU->isPlayPaused);
}

}  // namespace
