#include "scene/Play.h"

#include <algorithm>
#include <cmath>

#include "LayoutTable.h"
#include "core/DancingText.h"
#include "core/SevenDigitDisplay.h"
#include "core/TPSMoveDisplay.h"
#include "core/TPSTimeDisplay.h"
#include "scene/PlayFixture.h"

namespace {

// The back key and the pause button as a player who knows the game meets
// them: no first-game coach takes the first back key.
class PlayTest : public PlayFixture {
protected:
    bool hasFinishedAGame() const override { return true; }
    double pauseButtonY() const { return play()->pauseButton()->object()->y; }
    // 40 below the safe top when shown; 100 above the screen when hidden.
    double shownY() const { return screen->safe.minY + 40; }
    double hiddenY() const { return screen->minY - 100; }
};

class PlayAudioTest : public PlayTest {
protected:
    bool withAudio() const override { return true; }
    // False means either an unknown id or a silent channel, so a false result proves a pause only
    // after the same id has been seen playing.
    bool songPlaying(const std::string& id) const {
        const AudioManager::Song* s = AUD->song(id);
        return s && engine->audio().isChannelPlaying(s->channel);
    }
};

TEST_F(PlayTest, PauseButtonStaysOutOfSightUntilTheEntranceEndsThenSlidesDown) {
    storyboard->gotoScene(Play::NAME, {.effect = "fadeOver", .time = 200});
    ASSERT_NE(play(), nullptr);
    // Five frames are about 167 ms, still inside the 200 ms entrance, so the button must not have
    // moved yet.
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_DOUBLE_EQ(pauseButtonY(), hiddenY()) << "frame " << i;
    }
    ASSERT_TRUE(waitFor([&] { return countTraced("PLA", "enterScene()") == 1; }));
    EXPECT_FALSE(play()->pauseButton()->disabled);
    // The slide starts with enterScene(), and six frames make exactly 200 ms; the seventh leaves a
    // frame to spare.
    frames(7);  // 200 ms
    EXPECT_DOUBLE_EQ(pauseButtonY(), shownY());
    EXPECT_DOUBLE_EQ(play()->pauseButton()->object()->alpha, 0.6);
    EXPECT_EQ(traced("PLA"), (std::vector<std::string>{"createScene()", "willEnterScene()", "enterScene()"}));
    EXPECT_EQ(data().playCount, 1) << "the game is counted as it begins";
}

// A dancing text's letters: centred on (x, y), `pitch` apart, at one size,
// each with its shadow 4 down and to the left.
void expectDancingText(const DancingText* t, double x, double y, double size, double pitch) {
    // An ASSERT in a helper leaves only the helper, not the test that called it. It still guards
    // the lines below from a null pointer.
    ASSERT_NE(t, nullptr);
    const auto& letters = t->letters();
    ASSERT_GE(letters.size(), 2u);
    // With even spacing, the middle of the first and last letters is the middle of the text,
    // whatever the number of letters. Two letters are the least that also give a pitch to measure.
    EXPECT_NEAR((letters.front().baseX + letters.back().baseX) / 2, x, 1e-9);
    for (size_t i = 0; i < letters.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& l = letters[i];
        EXPECT_NEAR(l.baseY, y, 0.5);
        if (i > 0) {
            EXPECT_NEAR(l.baseX - letters[i - 1].baseX, pitch, 1e-9);
        }
        ASSERT_TRUE(l.glyph && l.shadow);
        EXPECT_DOUBLE_EQ(l.glyph->fontSize(), size);
        // The shadow is measured against the glyph as drawn, not against the base position, so the
        // check does not depend on where the letter stands at that moment. Since y grows
        // downwards, a larger shadow y means lower.
        EXPECT_NEAR(l.glyph->x - l.shadow->x, 4, 1e-9);
        EXPECT_NEAR(l.shadow->y - l.glyph->y, 4, 1e-9);
    }
}

// A digit display: its rightmost digit centred on (x, y), digits `pitch` apart.
void expectDigits(const DigitDisplay* d, double x, double y, double pitch, double alpha) {
    ASSERT_NE(d, nullptr);
    // The pitch is taken between the last two digits, so a display with a single sprite cannot be
    // checked here.
    ASSERT_GE(d->spriteList.size(), 2u);
    const plat::Sprite* last = d->spriteList.back().get();
    const plat::Sprite* before = d->spriteList[d->spriteList.size() - 2].get();
    ASSERT_TRUE(last && before);
    const plat::Bounds b = last->contentBounds(), a = before->contentBounds();
    // Centres come from the content bounds rather than from x and y, which keeps the sprite's
    // anchor out of the result.
    EXPECT_NEAR((b.xMin + b.xMax) / 2, x, 0.5);
    EXPECT_NEAR((b.yMin + b.yMax) / 2, y, 0.5);
    EXPECT_NEAR((b.xMin + b.xMax) / 2 - (a.xMin + a.xMax) / 2, pitch, 0.5);
    // A NaN alpha means that the caller does not check it. It has to be asked for with isnan,
    // because NaN compares unequal even to itself.
    if (!std::isnan(alpha)) {
        EXPECT_DOUBLE_EQ(last->alpha, alpha);
    }
}

// Every element of the play screen on a 480 x 853 phone and a 480 x 640
// tablet, once the entrance has settled, then the undo button through a
// jump, a press and an undo.
TEST_F(PlayTest, LayoutTable) {
    using layout::Row;
    for (const Device& d : {PHONE, TABLET}) {
        SCOPED_TRACE(d.name);
        restartOn(d);
        startGame();
        // Ten frames outlast the 200 ms slide of the pause button, so the rows below see it at
        // rest at y 40.
        frames(10);
        layout::expectLayout(*play()->view, {
            Row{.shows = "images/background.jpg", .x = 240, .y = d.h / 2, .w = 480, .h = d.h},
            Row{.shows = "pause64", .x = 40, .y = 40, .alpha = 0.6},
            Row{.shows = "undo64", .x = 452, .y = 144, .alpha = 0.1, .scale = 0.6},
        });
        layout::expectBackdrop(*play()->view, 0.02);

        // These labels last until the end of the loop body, so a failure further down prints the
        // earlier ones too; the label set last is the one that applies.
        SCOPED_TRACE("status text");
        expectDancingText(Game->statusText(), 240, 40, 24, 16);
        EXPECT_DOUBLE_EQ(Game->statusText()->xAmplitude, 2);
        EXPECT_DOUBLE_EQ(Game->statusText()->yAmplitude, 5);
        EXPECT_DOUBLE_EQ(Game->statusText()->revealStep(), 0.05);
        EXPECT_DOUBLE_EQ(Game->statusText()->concealStep(), -0.04);
        SCOPED_TRACE("centre text");
        // The text is centred in the part of the screen below the top 80: for a height of 640 that
        // is 80 + 560 / 2 = 360.
        expectDancingText(Game->centreText(), 240, 80 + (d.h - 80) / 2, 48, 36);
        EXPECT_DOUBLE_EQ(Game->centreText()->revealStep(), 0.05);
        EXPECT_DOUBLE_EQ(Game->centreText()->concealStep(), -0.04);
        // The text is already set while the game has only begun, so its letters can be measured
        // without playing to the end.
        EXPECT_EQ(Game->centreText()->text(), "DONE");

        SCOPED_TRACE("counters");
        expectDigits(Game->scoreDisplay(), 452, 40, 46, 0.9);
        EXPECT_EQ(Game->scoreDisplay()->positions(), 6);
        expectDigits(Game->timeDisplay(), 464, 85, 12, std::nan(""));
        expectDigits(Game->moveDisplay(), 464, 110, 12, std::nan(""));

        // The board fills the play area (the screen less 10 at the sides and
        // the bottom, 80 at the top) as far as its shape allows, centred on it.
        SCOPED_TRACE("board");
        const plat::Group& layer = *Game->playLayer;
        // The screen's measured height: 960 pixels at 540 / 480 make 853 1/3.
        const double areaH = d.pixelH * 480.0 / d.pixelW - 80 - 10;
        // The smaller of the two ratios wins, so the board fits both ways. 460 is the width of 480
        // less 10 on either side, and on the phone areaH is 853 1/3 - 90 = 763 1/3.
        EXPECT_NEAR(layer.xScale, std::min(460 / layer.width(), areaH / layer.height()), 1e-9);
        EXPECT_EQ(layer.yScale, layer.xScale);
        // The layer's x and y are its top left corner, so half the scaled size is added to reach
        // the centre.
        EXPECT_NEAR(layer.x + layer.width() * layer.xScale / 2, 240, 0.05);
        EXPECT_NEAR(layer.y + layer.height() * layer.yScale / 2, 80 + areaH / 2, 0.05);

        SCOPED_TRACE("undo");
        Button* undo = Game->undoButton().get();
        ASSERT_NE(undo, nullptr);
        EXPECT_TRUE(undo->disabled);
        // A jump is what enables the button; the frame after it lets the new alpha take effect
        // before it is read.
        playMove(Game->board()->getListOfPossibleMoves().front());
        frames(1);
        EXPECT_FALSE(undo->disabled);
        EXPECT_DOUBLE_EQ(undo->object()->alpha, 0.6);
        touch(plat::TouchPhase::Began, 452, 144);
        frames(1);
        EXPECT_DOUBLE_EQ(undo->object()->xScale, 0.65) << "press scale";
        touch(plat::TouchPhase::Ended, 452, 144);
        frames(1);
        // Lifting the finger on the button both ends the press scale and takes the jump back. In a
        // normal game that uses up the undo, so the button goes faint and disabled again until
        // another jump.
        EXPECT_DOUBLE_EQ(undo->object()->xScale, 0.6);
        EXPECT_DOUBLE_EQ(undo->object()->alpha, 0.1) << "one undo only";
        EXPECT_TRUE(undo->disabled);
    }
}

TEST_F(PlayTest, PauseStopsTheClockAndResumeGoesOnFromTheSameTick) {
    startGame();
    playMove(Game->board()->getListOfPossibleMoves().front());
    frames(10);
    const int before = Game->playData->ticks;
    // Shows that the clock was running; a clock that never started would pass the standstill
    // checks below.
    EXPECT_GT(before, 0);

    pauseWithButton();
    EXPECT_TRUE(PAU->isPlayPaused);
    EXPECT_TRUE(Game->isAwaitingResume());
    EXPECT_TRUE(play()->pauseButton()->disabled);
    // Read after the pause and not taken from the earlier value, because pressing the button may
    // itself run frames.
    const int atPause = Game->playData->ticks;
    frames(60);
    EXPECT_EQ(Game->playData->ticks, atPause);
    const int framesAtPause = Game->frameCount();
    frames(5);
    EXPECT_EQ(Game->frameCount(), framesAtPause);

    tap(paused()->button("play128"));
    // An empty overlay count is not enough: touches can still be blocked while the change
    // finishes.
    ASSERT_TRUE(waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); }));
    EXPECT_FALSE(PAU->isPlayPaused);
    EXPECT_FALSE(play()->pauseButton()->disabled);
    const int afterResume = Game->playData->ticks;
    frames(3);
    EXPECT_EQ(Game->playData->ticks, afterResume + 3);
    // The wait above may end a frame after the game has resumed, so one tick of slack is allowed
    // here. From then on the count must be exact.
    EXPECT_LE(afterResume - atPause, 1) << "the clock went on from where it stood";
    frames(7);
    EXPECT_DOUBLE_EQ(pauseButtonY(), shownY());
}

// A suspended app (a phone call, an interstitial over the screen) gets no
// time: the game's clock stands still until the app is resumed.
TEST_F(PlayTest, TheClockStandsWhileTheAppIsSuspended) {
    startGame();
    playMove(Game->board()->getListOfPossibleMoves().front());
    frames(10);
    PAU->pauseApp();
    const int atSuspend = Game->playData->ticks;
    frames(60);
    EXPECT_EQ(Game->playData->ticks, atSuspend);
    PAU->resumeApp();
    frames(3);
    // Nothing has to close or slide on this path, so the three frames must give exactly three
    // ticks.
    EXPECT_EQ(Game->playData->ticks, atSuspend + 3);
}

TEST_F(PlayAudioTest, PauseButtonPausesAudioButTheBackKeyDoesNot) {
    startGame();
    // The song has to be heard first, or the check for silence after the pause would prove
    // nothing.
    ASSERT_TRUE(waitFor([&] { return songPlaying("ingame"); }));

    pauseWithButton();
    EXPECT_FALSE(songPlaying("ingame"));
    tap(paused()->button("play128"));
    ASSERT_TRUE(waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); }));
    EXPECT_TRUE(songPlaying("ingame"));

    EXPECT_TRUE(pressBack());
    ASSERT_TRUE(waitForOverlay(Paused::NAME));
    EXPECT_TRUE(PAU->isPlayPaused);
    EXPECT_TRUE(songPlaying("ingame")) << "the back key leaves the music playing";
}

// Until the scene has entered there is no game to pause: an overlay shown
// then would be swept away by the end of the change.
TEST_F(PlayTest, BackKeyDuringTheEntranceIsSwallowed) {
    storyboard->gotoScene(Play::NAME, {.effect = "fadeOver", .time = 200});
    // Two frames are about 67 ms into the 200 ms entrance, so enterScene() has not run yet.
    frames(2);
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(storyboard->getOverlayCount(), 0);
    ASSERT_TRUE(waitForScene(Play::NAME));
    EXPECT_FALSE(PAU->isPlayPaused);
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(waitForOverlay(Paused::NAME));
}

TEST_F(PlayTest, BackKeyOnThePauseOverlayDoesNothing) {
    startGame();
    EXPECT_TRUE(pressBack());
    ASSERT_TRUE(waitForOverlay(Paused::NAME));
    const Paused* first = paused();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pressBack());
        frames(10);
    }
    EXPECT_EQ(storyboard->getOverlayCount(), 1);
    // The pointer alone could match a new overlay built at the same address, so the trace must
    // also show a single createScene().
    EXPECT_EQ(paused(), first) << "the same overlay, neither closed nor rebuilt";
    EXPECT_EQ(countTraced("POZ", "createScene()"), 1);
    EXPECT_TRUE(PAU->isPlayPaused);
}

TEST_F(PlayTest, PausingSoonAfterTheEndDelaysTheGameOverOverlay) {
    startGame();
    playFirstJumpsToTheEnd();
    // The helper has already run one frame past the end, hence 19 and not 20.
    frames(19);  // 20 frames after the end
    ASSERT_EQ(Game->ticksSinceGameOver(), 20);
    pauseWithButton();
    const int atPause = Game->ticksSinceGameOver();
    frames(120);
    EXPECT_EQ(Game->ticksSinceGameOver(), atPause);
    EXPECT_EQ(storyboard->getNamedOverlay(GameOver::NAME), nullptr);

    tap(paused()->button("play128"));
    // Counts how often the condition is polled. The overlay is due at tick 61, so after a pause at
    // tick 20 at least 41 more polls must pass; fewer would mean that paused time had counted.
    int shownAfter = 0;
    ASSERT_TRUE(waitFor([&] {
        ++shownAfter;
        return storyboard->getNamedOverlay(GameOver::NAME) != nullptr;
    }));
    EXPECT_EQ(Game->ticksSinceGameOver(), 61);
    EXPECT_GE(shownAfter, 61 - atPause);
}

TEST_F(PlayTest, FromTheFortySixthFrameAfterTheEndThePauseButtonIsGone) {
    startGame();
    playFirstJumpsToTheEnd();
    // The limit lies between two neighbouring frames: at 45 the button still works, and one frame
    // later it is disabled.
    ASSERT_TRUE(waitFor([&] { return Game->ticksSinceGameOver() == 45; }));
    EXPECT_FALSE(play()->pauseButton()->disabled);
    frames(1);
    EXPECT_TRUE(play()->pauseButton()->disabled);
    // Taps where the button stood while it was shown, as it has only begun to slide away.
    tapAt(40, shownY());
    frames(3);
    EXPECT_EQ(storyboard->getNamedOverlay(Paused::NAME), nullptr);
    frames(7);
    EXPECT_DOUBLE_EQ(pauseButtonY(), hiddenY());
    ASSERT_TRUE(waitFor([&] { return storyboard->getNamedOverlay(GameOver::NAME) != nullptr; }));
    EXPECT_EQ(Game->ticksSinceGameOver(), 61) << "the game-over overlay was not held up";
}

// A finger held on the pause button as it hides (the back key pauses, or
// the game ends) loses its press: the button lets go, slides up 140 in a
// straight line over 200 ms, and lifting the finger does nothing.
TEST_F(PlayTest, ThePauseButtonDropsAPressAsItHides) {
    for (bool atGameOver : {false, true}) {
        SCOPED_TRACE(atGameOver ? "at game over" : "by the back key");
        restart();
        startGame();
        if (atGameOver) {
            playFirstJumpsToTheEnd();
            // Stops at 44 because the touch below takes one frame, to 45, and the button must hide
            // on the frame after that.
            ASSERT_TRUE(waitFor([&] { return Game->ticksSinceGameOver() == 44; }));
        }
        Button* b = play()->pauseButton().get();
        touch(plat::TouchPhase::Began, 40, 40);
        frames(1);
        ASSERT_TRUE(b->isFocus);
        EXPECT_DOUBLE_EQ(b->object()->xScale, 1.1);
        if (atGameOver) {
            frames(1);  // the 46th frame after the end
        } else {
            EXPECT_TRUE(pressBack());
        }
        EXPECT_FALSE(b->isFocus);
        EXPECT_DOUBLE_EQ(b->object()->xScale, 1);
        EXPECT_TRUE(b->disabled);
        // At the end of the game the slide starts in the frame just run, so three more make 100
        // ms. With the back key, pressBack() has already used one of the three.
        frames(atGameOver ? 3 : 2);  // 100 ms since the slide began (pressBack ran one frame)
        // Halfway from 40 to -100 is 40 - 70 = -30.
        EXPECT_NEAR(pauseButtonY(), -30, 1e-6) << "halfway at 100 ms";
        touch(plat::TouchPhase::Ended, 40, 40);
        frames(3);
        EXPECT_DOUBLE_EQ(pauseButtonY(), -100);
        EXPECT_EQ(countTraced("POZ", "createScene()"), atGameOver ? 0 : 1) << "one pause overlay at most";
    }
}

TEST_F(PlayTest, LeavingTheSceneRecordsAndSaves) {
    startGame();
    playMove(Game->board()->getListOfPossibleMoves().front());
    storyboard->gotoScene("scene.Title", {.effect = "fadeOver", .time = 200});
    // Checked before another frame is run: the game is recorded within gotoScene itself, not at
    // the end of the fade.
    EXPECT_EQ(data().overCount, 1) << "recorded as the scene exits";
    EXPECT_TRUE(play()->pauseButton()->disabled);
    EXPECT_EQ(savedSettings()["overCount"], 1);
    ASSERT_TRUE(waitForScene("scene.Title"));
    EXPECT_EQ(play(), nullptr);
    EXPECT_FALSE(Game->exists());
    // Still 1, so destroying the scene does not record the same game a second time.
    EXPECT_EQ(data().overCount, 1);
    EXPECT_EQ(traced("PLA").back(), "destroyScene()");
}

}  // namespace
