// The first-game coach and the feedback that shows with the sound off,
// played headless: the coach on a fresh install's first game, its demo on the
// real board, the taps and the back key that send it away, the counters card,
// no coach once a game has been finished (and again after a statistics
// reset); the bad-tap ring in a normal game, read from the pixels, and the
// pulse of the pegs that can jump after two bad taps in a row.
#include "game/Coach.h"

#include "game/Hole.h"
#include "game/OutlookLight.h"
#include "scene/PlayFixture.h"

namespace {

class CoachTest : public PlayFixture {
protected:
    const Coach* coach() const { return Game->coach(); }
    Hole* hole(int i) const { return dynamic_cast<Hole*>(Game->board()->hole(i)); }
    // A peg that cannot jump now.
    int stuckPeg() const {
        const Board& b = *Game->board();
        for (int i = 1; i <= b.n(); ++i)
            if (b.value(i) && b.getListOfPossibleMovesFrom(i).empty()) return i;
        return 0;
    }
    // The pixel colour at a board point, the screen drawn now.
    plat::Color pixelAtBoard(double bx, double by) {
        double x = 0, y = 0;
        Game->playLayer->localToContent(bx, by, x, y);
        const double k = display().metrics().pixelWidth / 480.0;
        display().render();
        return display().readPixel(static_cast<int>(x * k), static_cast<int>(y * k));
    }
};

TEST_F(CoachTest, AFreshInstallsFirstGameShowsTheCoachPlayingAJumpOnTheBoard) {
    startGame();
    ASSERT_NE(coach(), nullptr);
    EXPECT_EQ(coach()->stage(), Coach::Stage::Intro);
    EXPECT_EQ(coach()->cardLines(), (std::vector<std::string>{
                                        "Jump a peg over a neighbour into an empty hole.",
                                        "Leave as few pegs as you can: one is perfect.",
                                        "Jumps in a row by one peg count as one move.",
                                        "Tap a peg that can jump to begin.",
                                    }));
    const Move m = *coach()->move();
    EXPECT_EQ(m.to, 1) << "the default board starts with hole 1 empty";
    const std::vector<int> before = Game->board()->positions();

    // Over one round the ghost hops from the peg to the hole, the peg jumped
    // over fades out, and the finger shows.
    bool ghostAtHole = false, overGone = false, fingerShown = false;
    for (int f = 0; f < Coach::CYCLE_FRAMES; ++f) {
        frames(1);
        const plat::Image* ghost = coach()->ghostPeg().get();
        ASSERT_NE(ghost, nullptr);
        ghostAtHole |= ghost->isVisible && ghost->alpha > 0.9 && std::abs(ghost->x - hole(m.to)->spritex) < 0.5 &&
                       std::abs(ghost->y - hole(m.to)->spritey) < 0.5;
        overGone |= hole(m.over)->pegImage()->alpha < 0.05;
        fingerShown |= coach()->finger()->alpha > 0.5;
    }
    EXPECT_TRUE(ghostAtHole);
    EXPECT_TRUE(overGone);
    EXPECT_TRUE(fingerShown);
    EXPECT_EQ(Game->board()->positions(), before) << "the demo never changes the board";
    EXPECT_FALSE(Game->isBegun()) << "nor starts the clock";

    // The card keeps off the board where the screen has room for it.
    const plat::Bounds card = coach()->card()->contentBounds(), board = Game->playLayer->contentBounds();
    EXPECT_TRUE(card.yMin >= board.yMax || card.yMax <= board.yMin);
}

TEST_F(CoachTest, TheFirstTapOnAMovablePegSendsItAwayAndPlaysThenTheCountersCardComes) {
    startGame();
    const Move m = *coach()->move();
    tapPosition(stuckPeg());
    EXPECT_EQ(coach()->stage(), Coach::Stage::Intro) << "a peg that cannot jump leaves the coach up";
    tapPosition(m.from);
    if (Game->board()->tapState() == TapState::ChooseHole) tapPosition(m.to);
    EXPECT_EQ(Game->playData->moves, 1) << "the tap plays";
    EXPECT_FALSE(coach()->ghostPeg());
    EXPECT_FALSE(coach()->finger());
    for (int i : {m.from, m.over}) EXPECT_EQ(hole(i)->pegImage()->alpha, 1) << "the board shows as it is";

    EXPECT_EQ(coach()->stage(), Coach::Stage::Counters);
    EXPECT_EQ(coach()->cardLines(),
              (std::vector<std::string>{"Pegs left \xC2\xB7 time \xC2\xB7 moves", "Fewer pegs left is better."}));
    // Under the counters, clear of the undo button.
    const plat::Bounds card = coach()->card()->contentBounds();
    const plat::Bounds undo = Game->undoButton()->object()->contentBounds();
    EXPECT_LT(card.xMax, undo.xMin);
    frames(Coach::COUNTERS_FRAMES);
    EXPECT_EQ(coach()->stage(), Coach::Stage::Done);
    EXPECT_FALSE(coach()->card());
}

TEST_F(CoachTest, TheCountersCardNamesOnlyTheCountersShownAndGoesAtTheNextJump) {
    USR->data->wantDrawTime = false;
    startGame();
    const Move m = *coach()->move();
    playMove(m);
    EXPECT_EQ(coach()->cardLines().front(), "Pegs left \xC2\xB7 moves");
    playMove(Game->board()->getListOfPossibleMoves().front());
    EXPECT_EQ(coach()->stage(), Coach::Stage::Done);
    EXPECT_FALSE(coach()->card());
}

// In practice the card keeps clear of the outlook light and the hint.
TEST_F(CoachTest, TheCountersCardCoversNoPracticeAid) {
    USR->data->wantPractice = true;
    USR->data->layout = "xhourglass10";
    startGame();
    playMove(*coach()->move());
    ASSERT_EQ(coach()->stage(), Coach::Stage::Counters);
    const plat::Bounds card = coach()->card()->contentBounds();
    for (const plat::DisplayObject* aid : {static_cast<const plat::DisplayObject*>(Game->outlookLight()->group().get()),
                                           static_cast<const plat::DisplayObject*>(Game->hintButton()->object().get()),
                                           static_cast<const plat::DisplayObject*>(Game->undoButton()->object().get())}) {
        const plat::Bounds b = aid->contentBounds();
        EXPECT_TRUE(card.xMax <= b.xMin || b.xMax <= card.xMin || card.yMax <= b.yMin || b.yMax <= card.yMin) << aid->name;
    }
}

TEST_F(CoachTest, TheBackKeySendsTheCoachAwayBeforeItPauses) {
    startGame();
    ASSERT_TRUE(coach()->isShowing());
    EXPECT_TRUE(pressBack());
    frames(5);
    EXPECT_EQ(storyboard->getOverlayCount(), 0) << "the first back key only sends the coach away";
    EXPECT_FALSE(coach()->card());
    EXPECT_FALSE(coach()->ghostPeg());
    playMove(Game->board()->getListOfPossibleMoves().front());
    EXPECT_FALSE(coach()->card()) << "no counters card once the coach was sent away";
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(waitForOverlay(Paused::NAME));
}

TEST_F(CoachTest, NeverShownOnceAGameIsFinishedAndBackAfterAStatisticsReset) {
    startGame();
    ASSERT_NE(coach(), nullptr);
    // Left unfinished: the next game still has it.
    storyboard->gotoScene("scene.Redo", {.effect = "fadeOver", .time = 200});
    ASSERT_TRUE(waitForScene(Play::NAME));
    frames(8);
    ASSERT_NE(coach(), nullptr);
    playFirstJumpsToTheEnd();
    ASSERT_TRUE(waitForOverlay(GameOver::NAME, 120));

    storyboard->gotoScene("scene.Redo", {.effect = "fadeOver", .time = 200});
    ASSERT_TRUE(waitForScene(Play::NAME));
    frames(8);
    EXPECT_EQ(coach(), nullptr);
    for (const auto& c : Game->statusLayer->children()) EXPECT_NE(c->name, "coach card");

    USR->resetProgress();
    storyboard->gotoScene("scene.Redo", {.effect = "fadeOver", .time = 200});
    ASSERT_TRUE(waitForScene(Play::NAME));
    frames(8);
    ASSERT_NE(coach(), nullptr);
    EXPECT_EQ(coach()->stage(), Coach::Stage::Intro);
}

TEST_F(CoachTest, WithTheStartToChooseTheCoachWaitsForTheStartingHole) {
    USR->data->starthole = "choose";
    startGame();
    EXPECT_EQ(coach()->stage(), Coach::Stage::Waiting);
    EXPECT_FALSE(coach()->card());
    tapPosition(5);
    frames(1);
    EXPECT_EQ(coach()->stage(), Coach::Stage::Intro);
    EXPECT_EQ(coach()->move()->to, 5);
}

class FeedbackTest : public CoachTest {
protected:
    bool hasFinishedAGame() const override { return true; }
};

// The ring is drawn in a normal game too, where a muted phone says nothing.
TEST_F(FeedbackTest, ABadTapDrawsARedRingInANormalGame) {
    startGame();
    ASSERT_FALSE(Game->isPractice());
    ASSERT_EQ(coach(), nullptr);
    const int peg = stuckPeg();
    ASSERT_NE(peg, 0);
    const HoleView* h = Game->board()->hole(peg);
    // A point on the ring's stroke, right of the hole's centre.
    const double bx = h->homeX() + 52, by = h->homeY();
    const plat::Color before = pixelAtBoard(bx, by);
    tapPosition(peg);
    const plat::Color after = pixelAtBoard(bx, by);
    EXPECT_GT(after.r - after.g, 0.4) << "red";
    EXPECT_LT(before.r - before.g, 0.3) << "the wood there was not";
    frames(20);
    const plat::Color gone = pixelAtBoard(bx, by);
    EXPECT_NEAR(gone.r, before.r, 0.02) << "the ring fades and goes";
}

TEST_F(FeedbackTest, TwoBadTapsInARowPulseThePegsThatCanJump) {
    startGame();
    const Board& b = *Game->board();
    std::vector<int> movable;
    for (int i = 1; i <= b.n(); ++i)
        if (!b.getListOfPossibleMovesFrom(i).empty()) movable.push_back(i);
    ASSERT_FALSE(movable.empty());
    const int stuck = stuckPeg();
    auto pulsing = [&](int i) { return hole(i)->pegImage()->xScale > 1.05; };

    tapPosition(stuck);
    frames(4);
    for (int i : movable) EXPECT_FALSE(pulsing(i)) << "one bad tap: no pulse";
    tapPosition(stuck);
    frames(4);
    for (int i : movable) EXPECT_TRUE(pulsing(i)) << "peg " << i;
    EXPECT_FALSE(pulsing(stuck));
    frames(15);
    for (int i : movable) EXPECT_DOUBLE_EQ(hole(i)->pegImage()->xScale, 1) << "once, and back";

    // A good tap in between starts the count again.
    tapPosition(stuck);
    Game->onFirstInteraction();  // what a tap on a peg that can jump reports
    tapPosition(stuck);
    frames(4);
    for (int i : movable) EXPECT_FALSE(pulsing(i));
}

}  // namespace
