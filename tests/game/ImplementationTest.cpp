/*
 * Plays games on small boards through the engine and checks what the player sees, what is scored
 * and what is saved. Options in USR are set before startGame, which builds the board and its
 * displays from them; taps and jumps then drive the game while frames moves time on. Results are
 * read from Game->playData, from the settings file and from the journal, which notes sounds and
 * the frames at which the pause button and the overlay were dealt with. After the last jump a
 * countdown runs: capture on frame 15, pause button asked to leave from 46, overlay on 61. Several
 * expected numbers rest on that schedule.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include "GameRig.h"
#include "core/ActorList.h"
#include "core/DancingText.h"
#include "core/SevenDigitDisplay.h"
#include "core/TPSMoveDisplay.h"
#include "core/TPSTimeDisplay.h"

namespace {

using nlohmann::json;

// ticks and score read through playData, so they may be called only while a game exists; after the
// scene is destroyed playData is empty.
class GameTest : public GameRig {
protected:
    int ticks() const { return Game->playData->ticks; }
    int score() const { return Game->playData->score; }
    std::string tempFile() { return engine().files().path("endgame.jpg", plat::BaseDir::Temporary); }
    // Checks the button from two sides: its disabled flag must match an alpha below 0.5, and a
    // usable button must have an alpha of exactly 0.6. An enabled button at 0.8 would pass the
    // agreement check and still return false.
    bool undoShownPossible() {
        Button* b = Game->undoButton().get();
        EXPECT_NE(b, nullptr);
        if (!b) return false;
        const double alpha = b->object()->alpha;
        EXPECT_EQ(b->disabled, alpha < 0.5) << "the undo button's look and state disagree";
        return !b->disabled && alpha == 0.6;
    }
    // Presses and releases the undo button where it stands on screen.
    void pressUndo() {
        plat::DisplayObject* o = Game->undoButton()->object().get();
        double x = 0, y = 0;
        // The button's own origin is converted to content coordinates, so the touch lands on it
        // even when a safe area has moved it down. Both phases are injected before the single
        // frame that follows.
        o->localToContent(0, 0, x, y);
        engine().events().injectTouch(plat::TouchPhase::Began, x, y);
        engine().events().injectTouch(plat::TouchPhase::Ended, x, y);
        frames(1);
    }
};

TEST_F(GameTest, TheBoardFitsThePlayArea) {
    // A screen of exactly 480 x 853.
    engine().display().resize(480, 853);
    // The new size has to reach SCR and the screen's metrics before startGame, because the play
    // layer is scaled and placed when the game is built.
    SCR->init();
    screen->refresh(engine().display().metrics());
    ASSERT_EQ(SCR->SCREEN_HEIGHT, 853);
    startGame("xhourglass10");
    plat::Group& layer = *Game->playLayer;
    // The width decides the scale: 358.94 x 1.2816 is about 460, which is 480 less twice the 10
    // expected for x. The height follows with the same factor, so the board is not distorted.
    EXPECT_NEAR(layer.width(), 358.94, 0.01);
    EXPECT_NEAR(layer.height(), 528, 0.01);
    EXPECT_NEAR(layer.xScale, 1.2816, 5e-5);
    EXPECT_EQ(layer.yScale, layer.xScale);
    EXPECT_NEAR(layer.x, 10.0, 0.05);
    EXPECT_NEAR(layer.y, 123.2, 0.05);
    // The effects group lies beneath the board's sprites.
    EXPECT_EQ(layer.child(0), Game->effectsGroup.get());
    // Writes a picture only when the variable names a path; an ordinary run skips this and leaves
    // no file.
    if (const char* shot = std::getenv("VELLORA_GAME_SHOT")) {
        frames(1);
        engine().display().saveScreen(shot);
    }
}

TEST_F(GameTest, AWholeGameFromTheFirstTapToTheOverlay) {
    startGame("xhourglass10");
    ASSERT_TRUE(Game->exists());
    EXPECT_EQ(USR->data->playCount, 1) << "entering the play scene begins a game";
    EXPECT_EQ(score(), 9);
    frames(20);
    EXPECT_EQ(ticks(), 0) << "the clock stands until the first jump";

    // Eight jumps take the nine pegs down to one. The 4 is the spacing in frames between jumps,
    // from which the 28 ticks below follow.
    play(hourglass::onePeg, 4);
    ASSERT_TRUE(Game->isOver());
    // A reference, not a copy: the later checks through p see the live data, which shows that the
    // clock stays at 28 during the countdown.
    const PlayData& p = *Game->playData;
    EXPECT_EQ(p.score, 1);
    EXPECT_EQ(p.moves, 8);
    EXPECT_EQ(p.stars, 3);
    EXPECT_TRUE(p.didFinish);
    EXPECT_TRUE(p.hasBeenRecorded);
    EXPECT_TRUE(p.isBestScore && p.isBestMoves && p.isBestTime);
    // The clock ran from the first jump to the last: 7 gaps of 4 frames.
    EXPECT_EQ(p.ticks, 28);
    EXPECT_EQ(journal.count("victory"), 1);

    // The 28, 3 and 8 are the ticks, stars and moves just played. This was the first recorded
    // game, so its values become the best ones as they stand.
    const StatsRecord expected{1, 1, 28, 3, 8};
    EXPECT_EQ(*USR->data->stats.find("xhourglass10"), expected);
    EXPECT_EQ(USR->data->overCount, 1);
    auto saved = engine().files().read(USR->filePath());
    ASSERT_TRUE(saved);
    // The file holds the record as a bare array without field names, so the order of the numbers
    // is part of the saved format.
    EXPECT_EQ(json::parse(*saved)["stats"]["xhourglass10"], json::array({1, 1, 28, 3, 8}));

    // Frame by frame after the end.
    frames(14);
    EXPECT_EQ(Game->ticksSinceGameOver(), 14);
    EXPECT_FALSE(Game->hasCapture());
    frames(1);
    EXPECT_TRUE(Game->hasCapture()) << "captured on the 15th frame";
    frames(30);
    // 14 + 1 + 30 frames make 45, one short of the first request to hide the pause button.
    EXPECT_TRUE(journal.hidePauseAt.empty());
    frames(1);
    ASSERT_FALSE(journal.hidePauseAt.empty());
    EXPECT_EQ(journal.hidePauseAt.front(), 46);
    frames(14);
    EXPECT_EQ(journal.overlayAt, -1);
    // Checked on frame 60 so that the file found one frame later is known to come with the overlay
    // and not with the capture on frame 15.
    EXPECT_FALSE(engine().files().exists(tempFile()));
    frames(1);
    EXPECT_EQ(journal.overlayAt, 61);
    EXPECT_TRUE(Game->isOverlayShown());
    EXPECT_EQ(journal.hidePauseAt.back(), 61) << "the pause button is asked to leave until the overlay comes";
    EXPECT_EQ(journal.overlayParams, json(*Game->playData));
    EXPECT_EQ(p.ticks, 28) << "the clock stopped at the end";

    ASSERT_TRUE(engine().files().exists(tempFile())) << "endgame.jpg is saved with the overlay request";
    // The picture is loaded back to prove that it decodes and has the size of the screen. The
    // surface belongs to the test, which has to free it.
    SDL_Surface* img = IMG_Load(tempFile().c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 480);
    EXPECT_EQ(img->h, 853);
    SDL_FreeSurface(img);

    frames(20);
    EXPECT_EQ(journal.overlayParent, "scene.Play") << "the overlay is modal over the play scene";
    EXPECT_EQ(storyboard->getOverlayCount(), 1) << "the overlay is asked for once";
    // Frames 46 to 61 inclusive give 16 requests; the 20 frames run since then have added none.
    EXPECT_EQ(journal.hidePauseAt.size(), 16u);
}

TEST_F(GameTest, TextsTellThePlayerWhatToDo) {
    startGame("xhourglass10");
    const DancingText* status = Game->statusText();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), "TAP PEG TO MOVE");
    EXPECT_EQ(status->state(), DancingText::State::Reveal);
    // 25 frames are enough for the reveal to finish.
    frames(25);
    EXPECT_EQ(status->state(), DancingText::State::Visible);
    const DancingText* centre = Game->centreText();
    EXPECT_EQ(centre->text(), "DONE");
    EXPECT_FALSE(centre->isVisible());
    // With only hole 1 empty, 7-5-3 has no free landing place. The jump 6-3-1 empties 3, after
    // which the same tap moves the peg at once.
    tap(7);  // no jump from 7 yet: the clock and the centre text stay
    EXPECT_FALSE(Game->isBegun());
    jump({6, 3, 1});
    EXPECT_EQ(centre->state(), DancingText::State::Conceal);
    EXPECT_EQ(status->text(), "TAP PEG TO MOVE");
    tap(7);  // now 7-5-3 is the one jump from 7: made at once
    EXPECT_EQ(Game->board()->value(3), Board::OCCUPIED);
}

TEST_F(GameTest, SwitchedOffPartsAreAbsent) {
    // The switches are set before the game starts because the parts are left out at creation, not
    // hidden afterwards.
    USR->data->wantDrawHelp = false;
    USR->data->wantDrawTime = false;
    USR->data->wantDrawMoves = false;
    startGame("xhourglass10");
    EXPECT_FALSE(Game->statusText());
    EXPECT_FALSE(Game->timeDisplay());
    EXPECT_FALSE(Game->moveDisplay());
    ASSERT_TRUE(Game->scoreDisplay());
    ASSERT_TRUE(Game->centreText());
    // Seven jumps leave two pegs. The overlay still comes on frame 61, so the countdown does not
    // depend on the displays that are absent.
    play(hourglass::twoPegs);
    frames(70);
    EXPECT_EQ(journal.overlayAt, 61);
    EXPECT_EQ(Game->playData->moves, 7);
}

TEST_F(GameTest, ChosenStartingHoleThenTheClockFromTheFirstJump) {
    startGame("xhourglass10", "choose");
    EXPECT_EQ(Game->statusText()->text(), "TAP STARTING HOLE");
    EXPECT_EQ(score(), 10) << "every position holds a peg";
    EXPECT_EQ(Game->scoreDisplay()->value, 10);
    EXPECT_EQ(Game->board()->tapState(), TapState::ChooseStart);
    // While a start is being chosen, a tap removes the peg at that position: ten pegs become nine,
    // and this counts neither as a jump nor as a move.
    tap(1);
    EXPECT_EQ(score(), 9);
    EXPECT_EQ(Game->scoreDisplay()->value, 9);
    frames(10);
    EXPECT_EQ(ticks(), 0) << "choosing the hole does not start the clock";
    EXPECT_FALSE(Game->isBegun());
    tap(2);  // no jump from 2 into 1
    frames(5);
    EXPECT_EQ(ticks(), 0) << "a peg that cannot jump does not start the clock";
    // 6-3-1 is the only jump from 6, so one tap makes it. The clock starts here, and five frames
    // later both playData and the display show 5.
    tap(6);
    EXPECT_TRUE(Game->isBegun());
    EXPECT_EQ(score(), 8);
    frames(5);
    EXPECT_EQ(ticks(), 5);
    EXPECT_EQ(Game->timeDisplay()->value, 5);
    EXPECT_EQ(Game->moveDisplay()->value, 1);
}

TEST_F(GameTest, OtherStartingRules) {
    startGame("xhourglass10", "random");
    EXPECT_EQ(Game->board()->tapState(), TapState::ChoosePeg);
    EXPECT_EQ(score(), 9);
    ASSERT_EQ(Game->board()->getListOfEmptyPositions().size(), 1u);

    storyboard->registerScene("scene.Other", [] { return std::make_unique<Scene>(); });
    // The running game has to be left before another can be started; a time of 0 and three frames
    // let the change of scene complete.
    storyboard->gotoScene("scene.Other", SceneOptions{.effect = "fade", .time = 0});
    frames(3);
    ASSERT_FALSE(Game->exists());
    // An unrecognised rule behaves like "choose": the board starts full with ten pegs and waits
    // for a hole.
    startGame("xhourglass10", "something else");
    EXPECT_EQ(Game->board()->tapState(), TapState::ChooseStart);
    EXPECT_EQ(score(), 10);
}

TEST_F(GameTest, UnknownBoardKeyPlaysTheDefaultBoard) {
    startGame("nosuchboard");
    ASSERT_TRUE(Game->board());
    EXPECT_EQ(Game->playData->layout, BoardLayouts::DEFAULT_KEY);
    // 14 pegs and one hole: the default board has 15 positions, so it cannot be taken for the
    // ten-position hourglass.
    EXPECT_EQ(score(), 14);
}

TEST_F(GameTest, UndoOnlyWhileTheGameRuns) {
    startGame("xhourglass10");
    EXPECT_FALSE(undoShownPossible()) << "before the first jump";
    pressUndo();
    EXPECT_EQ(score(), 9);

    jump({6, 3, 1});
    EXPECT_TRUE(undoShownPossible()) << "after a jump";
    frames(2);
    // Undo gives the peg back and also lowers the move count, from 1 to 0. With no jump left to
    // take back, the button goes dim again.
    pressUndo();
    EXPECT_EQ(score(), 9) << "the jump is undone";
    EXPECT_EQ(Game->playData->moves, 0);
    EXPECT_EQ(Game->board()->value(1), Board::EMPTY);
    EXPECT_FALSE(undoShownPossible()) << "after one undo";

    play({{6, 3, 1}, {7, 5, 3}});
    EXPECT_TRUE(undoShownPossible());
    // Four jumps from nine pegs leave five and no further move, which ends the game.
    play({{10, 8, 5}, {3, 5, 7}});
    ASSERT_TRUE(Game->isOver());
    // The board alone would still allow an undo, so it is the game that has to hold the button
    // back. The press below must leave the score at 5.
    EXPECT_TRUE(Game->board()->canUndo()) << "the board still holds the last jump";
    EXPECT_FALSE(undoShownPossible()) << "but the game is over";
    pressUndo();
    EXPECT_EQ(score(), 5);
}

TEST_F(GameTest, SuspendStopsTheClock) {
    startGame("xhourglass10");
    jump({6, 3, 1});
    frames(10);
    EXPECT_EQ(ticks(), 10);
    // Frames that pass while suspended must not be made up later: 10 stays 10, then five frames
    // after resume give 15. unsuspend restarts the clock just as resume does, giving 16.
    Game->suspend();
    frames(10);
    EXPECT_EQ(ticks(), 10);
    EXPECT_EQ(Game->timeDisplay()->value, 10);
    Game->resume();
    frames(5);
    EXPECT_EQ(ticks(), 15);
    Game->suspend();
    Game->unsuspend();
    frames(1);
    EXPECT_EQ(ticks(), 16);
}

// pegs serves twice, as the argument to resultFor and as the score the moves must end with. moves
// is a plain pointer, so the sequence has to outlive the tests.
struct ResultCase {
    const std::vector<Move>* moves;
    int pegs;
    const char* text;
    int stars;
};

class ResultTable : public GameTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ResultTable, PegsLeftGiveTextStarsAndSound) {
    const ResultCase& c = GetParam();
    EXPECT_STREQ(Implementation::resultFor(c.pegs).text, c.text);
    startGame("xhourglass10");
    play(*c.moves);
    ASSERT_TRUE(Game->isOver());
    EXPECT_EQ(score(), c.pegs);
    EXPECT_EQ(Game->playData->stars, c.stars);
    EXPECT_EQ(journal.count("victory"), 1) << "with stars drawn, the end always sounds";
    EXPECT_EQ(Game->centreText()->text(), c.text);
    EXPECT_EQ(Game->centreText()->state(), DancingText::State::Reveal);
    // One star per rating point at each hole: one peg left gives 3 x 9 = 27 actors, two give 2 x 8
    // = 16, three give 7, and five give none.
    EXPECT_EQ(Game->actors()->count(), c.stars * (10 - c.pegs)) << "stars at every empty hole";
}

// The lambda builds the test name from the peg count, such as 5PegsLeft. GoogleTest needs unique
// names, so two cases must not share a count.
INSTANTIATE_TEST_SUITE_P(Hourglass, ResultTable,
                         ::testing::Values(ResultCase{&hourglass::onePeg, 1, "EXCELLENT!", 3},
                                           ResultCase{&hourglass::twoPegs, 2, "GREAT!", 2},
                                           ResultCase{&hourglass::threePegs, 3, "GOOD!", 1},
                                           ResultCase{&hourglass::fivePegs, 5, "GAME OVER", 0}),
                         [](const auto& info) { return std::to_string(info.param.pegs) + "PegsLeft"; });

// Four is the first count that earns no stars, and larger counts fall into the same row.
TEST_F(GameTest, ResultTableBeyondThePlayableBoards) {
    EXPECT_STREQ(Implementation::resultFor(4).text, "GAME OVER");
    EXPECT_EQ(Implementation::resultFor(4).stars, 0);
    EXPECT_EQ(Implementation::resultFor(12).stars, 0);
}

TEST_F(GameTest, WithoutStarsDrawnTheEndIsSilent) {
    // This switch governs both the drawn stars and the sound, but not the rating kept in playData.
    USR->data->wantDrawStars = false;
    startGame("xhourglass10");
    play(hourglass::onePeg);
    ASSERT_TRUE(Game->isOver());
    EXPECT_EQ(Game->playData->stars, 3) << "the rating is still given";
    EXPECT_EQ(journal.count("victory"), 0);
    EXPECT_EQ(Game->actors()->count(), 0);
}

TEST_F(GameTest, AGameIsRecordedExactlyOnce) {
    startGame("xhourglass10");
    play(hourglass::fivePegs);
    ASSERT_TRUE(Game->isOver());
    Game->over();  // a second end changes nothing
    EXPECT_EQ(USR->data->overCount, 1);
    // Leaving the scene also records a game that is still open, so these calls would count it a
    // second time if the end had not already marked it as recorded.
    Game->exiting();
    Game->destroy();
    EXPECT_EQ(USR->data->overCount, 1);
    EXPECT_EQ(USR->data->stats.find("xhourglass10")->games, 1);
}

TEST_F(GameTest, LeavingBeforeTheEndRecordsAnUnfinishedGameOnce) {
    startGame("xhourglass10");
    play({{6, 3, 1}, {7, 5, 3}});
    storyboard->registerScene("scene.Other", [] { return std::make_unique<Scene>(); });
    storyboard->gotoScene("scene.Other", SceneOptions{.effect = "fadeOver", .time = 200});
    frames(10);
    EXPECT_FALSE(Game->exists()) << "exitScene and destroyScene have both run";
    EXPECT_FALSE(Game->playData);
    EXPECT_EQ(USR->data->overCount, 1);
    // An abandoned game raises overCount only. The board's record stays at its default values, so
    // a half-played score cannot become a best.
    EXPECT_EQ(*USR->data->stats.find("xhourglass10"), StatsRecord{});
    auto saved = engine().files().read(USR->filePath());
    ASSERT_TRUE(saved);
    EXPECT_EQ(json::parse(*saved)["overCount"], 1);
}

TEST_F(GameTest, PausedPlayHoldsTheCountdown) {
    startGame("xhourglass10");
    play(hourglass::fivePegs);
    frames(30);
    // The flag belongs to the class, not to one scene, so it has to be cleared again. The 100
    // paused frames add nothing: 30 + 31 reaches 61.
    StandInPlay::paused = true;
    frames(100);
    EXPECT_EQ(Game->ticksSinceGameOver(), 30);
    EXPECT_EQ(journal.overlayAt, -1);
    StandInPlay::paused = false;
    frames(31);
    EXPECT_EQ(journal.overlayAt, 61);
}

TEST_F(GameTest, DestroyLeavesNothingBehind) {
    plat::Engine& e = engine();
    GameJournal j;
    StandInPlay scene(j);
    scene.view = e.display().newGroup(e.display().stage());
    // The counts are taken after the scene's view is made and before create, so what is compared
    // at the end is what the game itself added.
    const int objects = plat::DisplayObject::liveCount();
    const int listeners = e.events().liveFrameListeners();
    const int timers = e.timers().liveTimers();
    const int tweens = e.transitions().liveTransitions();

    USR->data->layout = "xhourglass10";
    Game->create(scene);
    EXPECT_GT(plat::DisplayObject::liveCount(), objects);
    play(hourglass::onePeg);
    // Up to the capture, short of the overlay (which the scene manager owns).
    for (int i = 0; i < 30; ++i) Game->onEnterFrame({});
    ASSERT_TRUE(Game->hasCapture());
    Game->destroy();
    // The second call checks that destroying an already destroyed game does no harm.
    Game->destroy();
    frames(2);
    EXPECT_EQ(scene.view->numChildren(), 0);
    EXPECT_EQ(plat::DisplayObject::liveCount(), objects);
    EXPECT_EQ(e.events().liveFrameListeners(), listeners);
    EXPECT_EQ(e.timers().liveTimers(), timers);
    EXPECT_EQ(e.transitions().liveTransitions(), tweens);
}

TEST_F(GameTest, DeveloperStatisticsFollowTheirRules) {
    Game->debug();
    for (int i = 1; i <= BoardLayouts::count(); ++i) {
        const BoardLayout& l = *BoardLayouts::at(i);
        const StatsRecord& r = *USR->data->stats.find(l.key);
        SCOPED_TRACE(l.key);
        EXPECT_GE(r.games, 4);
        EXPECT_LE(r.games, 18);
        EXPECT_GE(r.bestScore, 1);
        EXPECT_LE(r.bestScore, 5);
        // bestTicks is split at 30 ticks to the second. With l.n = 10 the seconds must lie between
        // 15 and 30, plus 1 to 29 odd ticks.
        const int seconds = r.bestTicks / 30, rest = r.bestTicks % 30;
        EXPECT_GE(seconds, 5 + l.n);
        EXPECT_LE(seconds, 10 + 2 * l.n);
        EXPECT_GE(rest, 1);
        EXPECT_EQ(r.bestStars, r.bestScore <= 3 ? 4 - r.bestScore : 0);
        // i / 8 is integer division: boards 1 to 7 must have exactly l.n - 1 moves, boards 8 to 15
        // may have one fewer.
        EXPECT_GE(r.bestMoves, l.n - (1 + i / 8));
        EXPECT_LE(r.bestMoves, l.n - 1);
    }
    EXPECT_FALSE(engine().files().exists(USR->filePath())) << "debug saves nothing";
}

TEST_F(GameTest, CheatUndoesWithoutTheChecks) {
    startGame("xhourglass10");
    play(hourglass::fivePegs);
    ASSERT_TRUE(Game->isOver());
    // The undo button refuses once the game is over; cheat still takes back the last jump, so five
    // pegs become six.
    Game->cheat();
    EXPECT_EQ(score(), 6);
}

}  // namespace

namespace {

// On a screen with a notch the undo button moves down with the displays, so
// it stays clear of the move count.
TEST_F(GameTest, UndoButtonFollowsTheSafeTop) {
    // Set before startGame, which places the button: 36 is added to its usual 144.
    screen->safe.minY = 36;
    startGame("triangle12_2343");
    plat::DisplayObject* o = Game->undoButton()->object().get();
    double x = 0, y = 0;
    o->localToContent(0, 0, x, y);
    EXPECT_DOUBLE_EQ(y, 36 + 144);
}

}  // namespace
