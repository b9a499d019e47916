// Practice mode played headless: the outlook light, the hint, undo to the
// start, the bad-tap ring, and a practice game that sets no record. With the
// option off the play screen shows nothing new.
#include <functional>
#include <set>

#include "game/Hole.h"
#include "game/Outlook.h"
#include "game/HourglassBoard.h"
#include "game/OutlookLight.h"
#include "scene/PlayFixture.h"

namespace {

// Hole 1 starts empty, so nine pegs stand on xhourglass10. Each jump takes one peg off, and the
// eight jumps of this line end on a single peg.
const std::vector<Move>& kWin = hourglass::onePeg;

// The fewest pegs any sequence of jumps leaves, by trying every sequence.
int bruteBest(const BoardLayout& layout, std::vector<int> pegs) {
    // Zero means no jump has been found yet. It cannot be mistaken for a result, because a jump
    // leaves at least the peg that moved.
    int best = 0;
    for (const Move& m : layout.validMoves) {
        // Holes count from 1 and the vector from 0, hence the minus one. The three references
        // point into this call's own copy of the pegs, so the writes below don't reach the caller.
        auto& f = pegs[static_cast<size_t>(m.from - 1)];
        auto& o = pegs[static_cast<size_t>(m.over - 1)];
        auto& t = pegs[static_cast<size_t>(m.to - 1)];
        if (!f || !o || t) continue;
        // The jump is made, followed to the end of every game it allows, then taken back. Without
        // the restore the next candidate would be judged on a board already changed by this one.
        f = o = 0, t = 1;
        const int after = bruteBest(layout, pegs);
        f = o = 1, t = 0;
        // The smallest result wins: branches that leave 3, 1 and 2 pegs turn best into 3, then 1,
        // then 1.
        best = best == 0 ? after : std::min(best, after);
    }
    // When no jump fitted, the game is over in this position and the pegs still standing are the
    // result.
    if (best) return best;
    return static_cast<int>(std::count(pegs.begin(), pegs.end(), 1));
}

// Fixture for practice games on xhourglass10. restart() doesn't keep the two settings made here,
// so a test that restarts must set them again before its next game.
class PracticeTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        USR->data->layout = "xhourglass10";
        USR->data->wantPractice = true;
    }
    // Waits for the result before reading it. A missing result becomes -1, which no peg count
    // equals, so it fails the comparison instead of passing as a number.
    int outlook() {
        Game->waitForOutlook();
        return Game->outlookBest().value_or(-1);
    }
public:
    // Public because the free function overlayAfterAWin() calls it through a pointer to the
    // fixture.
    std::multiset<std::string> winAndShowOverlay();

protected:
    // Gives the number of the first hole whose glow is visible, or 0 when there is none; 0 is free
    // for that because holes count from 1.
    int holeWithGlow() const {
        for (int i = 1; i <= Game->board()->n(); ++i)
            if (auto* h = dynamic_cast<Hole*>(Game->board()->hole(i)); h && h->glowImage()->isVisible) return i;
        return 0;
    }
    // The same search for the question mark, which marks where the hinted jump lands.
    int holeWithQuestion() const {
        for (int i = 1; i <= Game->board()->n(); ++i)
            if (auto* h = dynamic_cast<Hole*>(Game->board()->hole(i)); h && h->questionImage()->isVisible) return i;
        return 0;
    }
};

// The checks run before each jump of the winning line, where one peg is still reachable, and the
// solver has to agree with the light.
TEST_F(PracticeTest, TheLightShowsTheBestReachableResultAlongAGame) {
    startGame();
    const BoardLayout& layout = Game->board()->layout();
    ASSERT_TRUE(Game->isPractice());
    Solver solver(layout);
    for (const Move& m : kWin) {
        EXPECT_EQ(outlook(), 1);
        EXPECT_TRUE(solver.canReachOnePeg(Outlook::pegsOf(Game->board()->positions())));
        EXPECT_EQ(Game->outlookLight()->state(), OutlookLight::State::One);
        EXPECT_EQ(Game->outlookLight()->visibleMarks(), 1);
        playMove(m);
    }
}

TEST_F(PracticeTest, ALosingJumpDimsTheOutlookAsTheBruteForceCountSays) {
    startGame();
    const BoardLayout& layout = Game->board()->layout();
    Solver solver(layout);
    // Along the winning line, every other jump too, judged by the light and
    // by trying every game from where it leads.
    std::set<int> seen;
    // Each candidate is played, judged and undone, so the next one in the list starts from the
    // same position. The line's own jump is then played to move on.
    for (const Move& line : kWin) {
        for (const Move& m : Game->board()->getListOfPossibleMoves()) {
            SCOPED_TRACE(testing::Message() << m.from << "-" << m.over << "-" << m.to);
            playMove(m);
            const int shown = outlook();
            seen.insert(shown);
            // The outlook stops counting at 4: a position whose best game leaves 6 pegs is
            // expected to show 4.
            EXPECT_EQ(shown, std::min(bruteBest(layout, Game->board()->positions()), 4));
            EXPECT_EQ(shown == 1, solver.canReachOnePeg(Outlook::pegsOf(Game->board()->positions())));
            EXPECT_EQ(Game->outlookLight()->state() == OutlookLight::State::One, shown == 1);
            // One to three pegs show as many marks, while the capped value 4 shows a single mark.
            // The state check above is what tells that mark from the one for a win.
            EXPECT_EQ(Game->outlookLight()->visibleMarks(), shown == 4 ? 1 : shown);
            tap(Game->undoButton());
        }
        playMove(line);
    }
    // The line's own jumps put 1 in the set, so a second value proves that losing jumps were met
    // and the comparisons covered both outcomes.
    EXPECT_GT(seen.size(), 1u) << "some jump loses";
}

TEST_F(PracticeTest, FollowingTheHintEndsOnOnePeg) {
    USR->data->layout = "triangle15_12345";
    startGame();
    // The guard allows 19 rounds, so a game that fails to end can't hang the test.
    int guard = 0;
    while (!Game->isOver() && ++guard < 20) {
        Game->waitForOutlook();
        tap(Game->hintButton());
        // Both marks have to be read before the jump is played, since the first tap clears them.
        const int from = holeWithGlow(), to = holeWithQuestion();
        ASSERT_GT(from, 0);
        ASSERT_GT(to, 0);
        // The hint gives the two ends but not the hole between, so exactly one jump must join
        // them.
        std::vector<Move> moves = Game->board()->getListOfPossibleMovesFromTo(from, to);
        ASSERT_EQ(moves.size(), 1u);
        playMove(moves.front());
        EXPECT_EQ(holeWithQuestion(), 0) << "the marks go with the next tap";
    }
    EXPECT_EQ(Game->playData->score, 1);
}

TEST_F(PracticeTest, UndoGoesBackToTheStartEvenAfterTheLastJump) {
    startGame();
    const std::vector<int> start = Game->board()->positions();
    for (const Move& m : kWin) playMove(m);
    ASSERT_TRUE(Game->isOver());
    frames(10);
    ASSERT_TRUE(Game->canUndo()) << "until the overlay comes";
    // Eight taps take back eight jumps. An ordinary game allows one undo per jump played, so this
    // covers the practice rule as well as the reopening of a finished game.
    for (size_t i = 0; i < kWin.size(); ++i) tap(Game->undoButton());
    EXPECT_FALSE(Game->isOver());
    EXPECT_EQ(Game->board()->positions(), start);
    EXPECT_EQ(Game->playData->moves, 0);
    EXPECT_FALSE(Game->canUndo());
    // The game-over overlay comes 61 ticks after the end, so 80 frames would bring it up if the
    // end were still being counted.
    frames(80);
    EXPECT_EQ(storyboard->getOverlayCount(), 0) << "the reopened game did not end";
    EXPECT_EQ(outlook(), 1);
}

TEST_F(PracticeTest, ABadTapShowsARingOnThatHole) {
    startGame();
    // Counts rings by name among the play layer's children, so a ring that has faded must also
    // have been removed to count as gone.
    auto rings = [&] {
        int n = 0;
        for (const auto& c : Game->playLayer->children()) n += c->name == "bad tap" ? 1 : 0;
        return n;
    };
    tapPosition(1);  // the empty starting hole
    EXPECT_EQ(rings(), 1);
    frames(20);
    EXPECT_EQ(rings(), 0) << "the ring fades and goes";
    tapPosition(10);  // a peg with no jump
    EXPECT_EQ(rings(), 1);
}

TEST_F(PracticeTest, APracticeGameIsCountedButSetsNoRecord) {
    // The record holds 3 games, a best score of 2 pegs, 900 ticks, 2 stars and 9 moves. The line
    // ends on 1 peg in 8 moves, so a practice result that leaked in would change it; just the game
    // count may go from 3 to 4.
    USR->data->stats["xhourglass10"] = {3, 2, 900, 2, 9};
    startGame();
    for (const Move& m : kWin) playMove(m);
    ASSERT_TRUE(waitForOverlay(GameOver::NAME, 120));
    const StatsRecord& r = *data().stats.find("xhourglass10");
    EXPECT_EQ(r.games, 4);
    EXPECT_EQ(r.bestScore, 2);
    EXPECT_EQ(r.bestTicks, 900);
    EXPECT_EQ(r.bestStars, 2);
    EXPECT_EQ(r.bestMoves, 9);
    EXPECT_EQ(data().overCount, 1);
    EXPECT_FALSE(Game->playData->isBestScore || Game->playData->isBestMoves || Game->playData->isBestTime);
}

// What the play screen shows: every object's kind, name and place.
std::multiset<std::string> shown(const plat::DisplayObject& root) {
    std::multiset<std::string> out;
    std::function<void(const plat::DisplayObject&, const std::string&)> walk = [&](const plat::DisplayObject& o,
                                                                                    const std::string& path) {
        // An entry is the parent's entry plus kind, name and place: kind 3 named "a" at (40.7, 12)
        // under P reads "P/3:a@40,12". Fractions are cut off, and a moved group changes the
        // entries of everything inside it.
        const std::string me = path + "/" + std::to_string(static_cast<int>(o.kind())) + ":" + o.name + "@" +
                               std::to_string(static_cast<int>(o.x)) + "," + std::to_string(static_cast<int>(o.y)) +
                               (o.isVisible ? "" : " hidden");
        if (o.name == "images/spinner.png") return;  // the backdrop's random turn
        out.insert(me);
        if (auto* g = dynamic_cast<const plat::Group*>(&o))
            for (const auto& c : g->children()) walk(*c, me);
    };
    walk(root, "");
    return out;
}

std::multiset<std::string> PracticeTest::winAndShowOverlay() {
    startGame();
    for (const Move& m : kWin) playMove(m);
    EXPECT_TRUE(waitForOverlay(GameOver::NAME, 120));
    // Gives the overlay 30 frames to settle, so that two listings compare resting places.
    frames(30);
    return shown(*gameOver()->view);
}

TEST_F(PracticeTest, WithTheOptionOffThePlayScreenShowsNothingNew) {
    USR->data->wantPractice = false;
    startGame();
    EXPECT_FALSE(Game->isPractice());
    EXPECT_EQ(Game->outlookLight(), nullptr);
    EXPECT_FALSE(Game->hintButton());
    frames(1);
    // The listing is plain strings and outlives the restart below. It is taken before the tap, so
    // a ring could not slip into it.
    const auto off = shown(*play()->view);
    tapPosition(1);
    for (const auto& c : Game->playLayer->children()) EXPECT_NE(c->name, "bad tap");

    restart();
    USR->data->layout = "xhourglass10";
    USR->data->wantPractice = true;
    startGame();
    Game->waitForOutlook();
    frames(1);
    const auto on = shown(*play()->view);
    // Practice adds the light and the hint button, and changes nothing else.
    std::multiset<std::string> extra;
    // set_difference needs sorted input, which a multiset gives. It also counts duplicates: three
    // equal entries against one leave two.
    std::set_difference(on.begin(), on.end(), off.begin(), off.end(), std::inserter(extra, extra.end()));
    std::multiset<std::string> missing;
    std::set_difference(off.begin(), off.end(), on.begin(), on.end(), std::inserter(missing, missing.end()));
    // The streamed operand is evaluated only on failure, which is when there is a first element to
    // read.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
    EXPECT_FALSE(extra.empty());
    // An entry carries its parents' names, so parts inside the light or the button pass too.
    for (const std::string& e : extra)
        EXPECT_TRUE(e.find("outlook light") != std::string::npos || e.find("hint button") != std::string::npos) << e;
}

// The overlay of a finished game on a board whose records this game cannot
// beat, so neither overlay has badges.
std::multiset<std::string> overlayAfterAWin(PracticeTest* t);

TEST_F(PracticeTest, TheOverlaySaysPracticeGivesParAndReplaysALineToOnePeg) {
    startGame();
    for (const Move& m : kWin) playMove(m);
    ASSERT_TRUE(waitForOverlay(GameOver::NAME, 120));
    GameOver* over = gameOver();
    ASSERT_TRUE(over->practiceText());
    EXPECT_EQ(over->practiceText()->text(), "PRACTICE  PAR 7");
    for (auto a : {GameOver::Award::Score, GameOver::Award::Moves, GameOver::Award::Time}) EXPECT_FALSE(over->badge(a));
    ASSERT_TRUE(over->replayButton());

    tap(over->replayButton());
    ASSERT_NE(over->replay(), nullptr);
    EXPECT_FALSE(over->thumbnail()->isVisible);
    EXPECT_EQ(over->replay()->board().getCountOfOccupiedPositions(), 9) << "from the start";
    // Nine pegs need eight jumps. At ten frames each, 70 frames are too few and 90 are enough.
    frames(10 * 7);
    EXPECT_FALSE(over->replay()->isDone()) << "one jump every ten frames";
    frames(10 * 2);
    ASSERT_TRUE(over->replay()->isDone());
    EXPECT_EQ(over->replay()->board().getCountOfOccupiedPositions(), 1);
    // The eight jumps count as seven moves here, the par shown in the text.
    EXPECT_EQ(over->replay()->board().ndmoves(), 7) << "par moves";

    EXPECT_TRUE(pressBack());
    EXPECT_EQ(over->replay(), nullptr) << "the back key ends the replay";
    EXPECT_EQ(storyboard->getTopmostOverlayName(), GameOver::NAME) << "and only the replay";
    EXPECT_TRUE(over->thumbnail()->isVisible);

    // Ending a replay leaves the button working, and a second tap starts a new one.
    tap(over->replayButton());
    ASSERT_NE(over->replay(), nullptr);
    tapAt(240, 40);
    EXPECT_EQ(over->replay(), nullptr) << "a tap ends it too";
    EXPECT_EQ(storyboard->getTopmostOverlayName(), GameOver::NAME);
}

TEST_F(PracticeTest, WithTheOptionOffTheOverlayShowsNothingNew) {
    USR->data->wantPractice = false;
    const auto off = overlayAfterAWin(this);
    EXPECT_FALSE(gameOver()->practiceText());
    EXPECT_FALSE(gameOver()->replayButton());
    EXPECT_NE(gameOver()->share(), nullptr);
    restart();
    USR->data->layout = "xhourglass10";
    USR->data->wantPractice = true;
    const auto on = overlayAfterAWin(this);
    std::multiset<std::string> extra, missing;
    std::set_difference(on.begin(), on.end(), off.begin(), off.end(), std::inserter(extra, extra.end()));
    std::set_difference(off.begin(), off.end(), on.begin(), on.end(), std::inserter(missing, missing.end()));
    // A practice game's result is no record to send: the practice line and
    // the replay button stand where SHARE and its button stand otherwise.
    EXPECT_TRUE(missing.empty()) << *missing.begin();
    // Listings hold kind, name and place but not the wording, so the practice items match the
    // share items they replace. The checks below tell the two apart.
    EXPECT_TRUE(extra.empty()) << *extra.begin();
    EXPECT_TRUE(gameOver()->practiceText());
    EXPECT_TRUE(gameOver()->replayButton());
    EXPECT_EQ(gameOver()->share(), nullptr);
}

std::multiset<std::string> overlayAfterAWin(PracticeTest* t) {
    // A best of one tick and one move is out of reach for an eight-jump game. It is set on each
    // call because a restart comes between the two.
    USR->data->stats["xhourglass10"] = {1, 1, 1, 3, 1};
    return t->winAndShowOverlay();
}

}  // namespace
