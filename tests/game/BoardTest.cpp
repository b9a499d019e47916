/*
 * Plays whole and partial games on a Board whose controller, sounds and views are recording
 * doubles, then compares the model with what the doubles heard. The usual test builds a board with
 * make(), plays jumps through taps, and reads back positions, counts, score and undo state. Jumps
 * are written from-over-to, as in 6-3-1, with positions counted from 1. Undo rests on one
 * snapshot, shared between boards unless a test passes its own, so several tests check when it is
 * valid. The score reported is the number of pegs left.
 */
#include "game/Board.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/BoardDoubles.h"
#include "game/BoardLayouts.h"
#include "game/UndoState.h"

namespace {

// The doubles are declared before the board because it holds pointers to them: members are
// destroyed in reverse order, so the board goes first.
class BoardTest : public ::testing::Test {
protected:
    RecordingGame game;
    RecordingSounds sounds;
    RecordingViews views;
    std::unique_ptr<Board> board;

    // empty is the position that starts without a peg; 0 leaves every position filled. The null
    // last parameter makes the board use UndoState::shared(), so boards made here one after
    // another share one snapshot. The doubles are not reset between calls.
    Board& make(const char* key, int empty = 1, TapState state = TapState::ChoosePeg) {
        const BoardLayout* layout = BoardLayouts::byKey(key);
        EXPECT_NE(layout, nullptr) << key;
        Board::setLayout(*layout);
        board.reset();
        board = std::make_unique<Board>(
            Board::Params{&game, layout, empty, state, &views, &sounds, nullptr});
        return *board;
    }

    // Plays one jump the way a player does: tap the peg, and the hole when asked.
    void play(const Move& m) {
        board->handleTap(m.from);
        // A peg with a single jump moves on the first tap and the state is ChoosePeg again, so a
        // second tap on m.to would count as picking a peg. m.over is not used: the board itself
        // finds the peg to remove.
        if (board->tapState() == TapState::ChooseHole) board->handleTap(m.to);
    }

    // Positions count from 1 and the recorded views from 0, so position 6 is holes[5].
    RecordingHole& hole(int i) { return *views.holes[static_cast<size_t>(i - 1)]; }
};

// Each hyphen is read as a char, otherwise the next int would take it as a sign: in 6-3-1, over
// would become -3. A move is added only when all three numbers were read.
std::vector<Move> parseMoves(const std::string& text) {
    std::vector<Move> moves;
    std::istringstream in(text);
    Move m;
    char dash;
    while (in >> m.from >> dash >> m.over >> dash >> m.to) moves.push_back(m);
    return moves;
}

}  // namespace

TEST_F(BoardTest, DerivesJumpIndexesAndGroovesFromTheLayout) {
    make("xhourglass10");
    const Board::LayoutData& d = board->layoutData();
    EXPECT_EQ(d.validMovesFrom[3], parseMoves("3-5-7 3-6-9"));
    EXPECT_EQ(d.validMovesTo[3], parseMoves("7-5-3 9-6-3"));
    // In order of first appearance; 1-2 carries no jump and gets no groove.
    const std::vector<std::pair<int, int>> grooves{{1, 3}, {3, 6}, {2, 3}, {3, 4}, {2, 5}, {5, 8}, {3, 5},
                                                   {5, 7}, {6, 9}, {4, 6}, {6, 8}, {8, 10}, {7, 8}, {8, 9}};
    // A jump gives two grooves, one for each half, and a pair already listed is not added again:
    // 1-3-6 gives 1-3 and 3-6, so 3-6-9 adds just 6-9. That makes 14 grooves, and 24 views with
    // the ten holes.
    EXPECT_EQ(d.uniquePaths, grooves);
    // Grooves first, then the holes in position order.
    ASSERT_EQ(views.order.size(), grooves.size() + 10);
    EXPECT_EQ(views.order.front(), "path 1-3");
    EXPECT_EQ(views.order[grooves.size()], "hole 1");
    EXPECT_EQ(views.order.back(), "hole 10");
}

TEST_F(BoardTest, HourglassFirstJumpIsTheOnlyOneAndIsMadeAtOnce) {
    make("xhourglass10");
    EXPECT_EQ(board->getListOfPossibleMoves(), parseMoves("6-3-1"));
    EXPECT_TRUE(hole(6).isOccupied());
    board->handleTap(6);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"jump"});
    EXPECT_EQ(game.firstInteractions, 1);
    EXPECT_EQ(game.score, 8);
    EXPECT_EQ(game.moves, 1);
    EXPECT_EQ(game.lastText(), "TAP PEG TO MOVE");
    EXPECT_EQ(board->tapState(), TapState::ChoosePeg);
    EXPECT_EQ(board->positions(), (std::vector<int>{1, 1, 0, 1, 1, 0, 1, 1, 1, 1}));
    // Views follow the model, and the peg hops from where it stood.
    EXPECT_TRUE(hole(1).isOccupied());
    EXPECT_TRUE(hole(3).isEmpty());
    EXPECT_TRUE(hole(6).isEmpty());
    EXPECT_EQ(hole(1).travelX, hole(6).spriteX());
    EXPECT_EQ(hole(1).travelY, hole(6).spriteY());
}

// A jump that starts where the last one landed adds nothing to ndmoves. Of these 11 jumps just the
// last does so: 11-12-13 lands on 13 and 13-9-5 leaves from there, giving 10 while the history
// keeps all 11. Thirteen pegs less 11 jumps leave 2.
TEST_F(BoardTest, ChainOfJumpsByOnePegCountsOnce) {
    make("modrect14_3434");
    const auto line = parseMoves("3-2-1 8-5-2 1-2-3 7-6-5 4-5-6 10-6-2 3-2-1 13-9-5 1-5-9 11-12-13 13-9-5");
    for (const Move& m : line) {
        // Checked before each jump, so a game over reported too early stops the test there.
        ASSERT_EQ(game.overs, 0);
        play(m);
    }
    EXPECT_EQ(board->moveHistory(), line);
    EXPECT_EQ(board->ndmoves(), 10);
    EXPECT_EQ(game.moves, 10);
    EXPECT_EQ(board->getCountOfOccupiedPositions(), 2);
    EXPECT_EQ(game.score, 2);
    EXPECT_EQ(game.overs, 1);
    EXPECT_EQ(game.lastText(), "NO MORE MOVES");
    // After the end every tap finds nothing to do.
    for (int i = 1; i <= board->n(); ++i) {
        sounds.played.clear();
        // Empty holes and stuck pegs get the same answer, and the end is not reported again.
        board->handleTap(i);
        EXPECT_EQ(sounds.played, std::vector<std::string>{"badmove"}) << i;
    }
    EXPECT_EQ(game.overs, 1);
}

TEST_F(BoardTest, UndoAfterAChainRestoresTheCountBeforeTheUndoneJump) {
    make("modrect14_3434");
    for (const Move& m : parseMoves("3-2-1 8-5-2 1-2-3 7-6-5 4-5-6 10-6-2 3-2-1 13-9-5 1-5-9 11-12-13")) play(m);
    ASSERT_EQ(board->ndmoves(), 10);
    const std::vector<int> before = board->positions();
    play({13, 9, 5});  // continues the chain of 11-12-13
    ASSERT_EQ(board->ndmoves(), 10);
    ASSERT_TRUE(board->canUndo());
    board->undo();
    EXPECT_EQ(board->positions(), before);
    for (int i = 1; i <= board->n(); ++i) EXPECT_EQ(hole(i).value, before[static_cast<size_t>(i - 1)]) << i;
    // The undone jump had added nothing to the count, so undo has to restore the saved number;
    // subtracting one would give 9.
    EXPECT_EQ(board->ndmoves(), 10);
    EXPECT_EQ(game.playDataMoves, 10);
    EXPECT_EQ(board->moveHistory().size(), 10u);
    EXPECT_FALSE(board->canUndo());
    EXPECT_EQ(game.score, 3);
    // The next jump is judged against 11-12-13: from 13 it is still a chain.
    play({13, 9, 5});
    EXPECT_EQ(board->ndmoves(), 10);
}

TEST_F(BoardTest, UndoOfAFreshMoveLetsAnotherPegCountAgain) {
    make("modrect14_3434");
    play({3, 2, 1});
    play({8, 5, 2});
    ASSERT_EQ(board->ndmoves(), 2);
    // 8-5-2 did not start on 1, where the jump before it had landed, so it had raised the count to
    // 2. Here undo does lower it.
    board->undo();
    EXPECT_EQ(board->ndmoves(), 1);
    EXPECT_EQ(game.playDataMoves, 1);
    play({1, 2, 3});  // jumps back with the peg that landed on 1: a chain
    EXPECT_EQ(board->ndmoves(), 1);
}

TEST_F(BoardTest, SecondUndoInARowDoesNothing) {
    make("xhourglass10");
    play({6, 3, 1});
    play({7, 5, 3});
    board->undo();
    const std::vector<int> afterFirst = board->positions();
    EXPECT_EQ(afterFirst, (std::vector<int>{1, 1, 0, 1, 1, 0, 1, 1, 1, 1}));
    const int reports = game.scoreReports;
    // The first undo used up the snapshot, so the board stays as it was after 6-3-1 and does not
    // step back to the start.
    board->undo();
    EXPECT_EQ(board->positions(), afterFirst);
    EXPECT_EQ(board->ndmoves(), 1);
    EXPECT_EQ(board->moveHistory().size(), 1u);
    EXPECT_FALSE(board->canUndo());
    EXPECT_EQ(game.scoreReports, reports + 1);  // the score is still reported
}

// What the controller and the audio manager hear from one tap, in order.
TEST_F(BoardTest, TapReportsToTheControllerInOrder) {
    // A peg tap that leads to a jump or a choice reports "first" even late in a game, as the last
    // case shows after ten jumps; the tap on the destination hole does not.
    struct Case {
        const char* what;
        const char* key;
        const char* before;  // jumps played first
        std::vector<int> taps;
        CallLog expected;  // the calls made by the last tap
    };
    const Case cases[] = {
        {"the only jump of a peg", "xhourglass10", "", {6},
         {"first", "sound jump", "moves 1", "text TAP PEG TO MOVE", "score 8"}},
        {"choosing among two holes", "xhourglass10", "6-3-1 7-5-3 1-3-6", {9},
         {"first", "sound question", "text TAP HOLE TO MOVE"}},
        {"the chosen hole", "xhourglass10", "6-3-1 7-5-3 1-3-6", {9, 7},
         {"sound jump", "moves 4", "text TAP PEG TO MOVE", "score 5"}},
        {"a tap off the marked holes", "xhourglass10", "6-3-1 7-5-3 1-3-6", {9, 8}, {"text TAP PEG TO MOVE"}},
        {"a peg that cannot jump", "xhourglass10", "", {2}, {"sound badmove"}},
        {"the last jump", "modrect14_3434", "3-2-1 8-5-2 1-2-3 7-6-5 4-5-6 10-6-2 3-2-1 13-9-5 1-5-9 11-12-13", {13},
         {"first", "sound jump", "moves 10", "text TAP PEG TO MOVE", "score 2", "text NO MORE MOVES", "over"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make(c.key);
        for (const Move& m : parseMoves(c.before)) play(m);
        CallLog log;
        for (int index : c.taps) {
            // Cleared before each tap so that only the last is compared: for {9, 7} the question
            // raised by 9 is dropped and the jump to 7 remains.
            log.clear();
            // Both doubles write to one log, so the order between sounds and controller calls is
            // checked too.
            game.log = sounds.log = &log;
            board->handleTap(index);
        }
        // log dies at the end of this pass, and the next make() and its opening jumps must not
        // write to it.
        game.log = sounds.log = nullptr;
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(BoardTest, ChoosingTheStartReportsInOrder) {
    make("triangle15_12345", 0, TapState::ChooseStart);
    CallLog log;
    game.log = sounds.log = &log;
    board->handleTap(1);
    EXPECT_EQ(log, (CallLog{"sound jump", "text TAP PEG TO MOVE", "score 14"}));
}

// On the hourglass after 6-3-1, 7-5-3 and 1-3-6, peg 9 can jump to 7 or to 3.
class ChooseHoleTest : public BoardTest {
protected:
    // Leaves the choice open for the tests: 7 and 3 are empty, and pegs on 8 and 6 stand between
    // them and 9.
    void SetUp() override {
        make("xhourglass10");
        for (const Move& m : parseMoves("6-3-1 7-5-3 1-3-6")) play(m);
        board->handleTap(9);
    }
};

TEST_F(ChooseHoleTest, ChoosingAPegMarksItsDestinations) {
    EXPECT_EQ(board->tapState(), TapState::ChooseHole);
    EXPECT_EQ(board->tapFromIndex(), 9);
    EXPECT_EQ(sounds.last(), "question");
    EXPECT_EQ(game.lastText(), "TAP HOLE TO MOVE");
    EXPECT_TRUE(hole(9).glow);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(hole(i).question, i == 7 || i == 3) << i;
}

TEST_F(ChooseHoleTest, TapOffTheMarkedHolesCancelsTheChoice) {
    const std::vector<int> before = board->positions();
    for (int index : {5, 8, 9, 1, 0, 42}) {  // empty, another peg, itself, ... off the board
        if (board->tapState() != TapState::ChooseHole) board->handleTap(9);
        ASSERT_EQ(board->tapState(), TapState::ChooseHole);
        // Choosing 9 again plays the question sound, which must not be taken for a sound of the
        // cancelling tap.
        sounds.played.clear();
        // The tap cancels and does no more: tapping peg 8 neither picks it nor sounds badmove.
        board->handleTap(index);
        EXPECT_EQ(board->tapState(), TapState::ChoosePeg) << index;
        EXPECT_TRUE(sounds.played.empty()) << index;
        EXPECT_EQ(game.lastText(), "TAP PEG TO MOVE");
        EXPECT_EQ(board->positions(), before);
        for (int i = 1; i <= 10; ++i) EXPECT_FALSE(hole(i).question || hole(i).glow) << index << " " << i;
    }
}

TEST_F(ChooseHoleTest, TapOnAMarkedHoleMakesTheJump) {
    sounds.played.clear();
    board->handleTap(7);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"jump"});
    EXPECT_EQ(board->moveHistory().back(), (Move{9, 8, 7}));
    EXPECT_EQ(board->tapState(), TapState::ChoosePeg);
    EXPECT_EQ(game.moves, 4);
    EXPECT_EQ(game.score, 5);
    for (int i = 1; i <= 10; ++i) EXPECT_FALSE(hole(i).question || hole(i).glow) << i;
}

TEST_F(ChooseHoleTest, UndoLeavesTheChoiceAsItIs) {
    // Takes back 1-3-6 while peg 9 still waits for its hole.
    board->undo();
    EXPECT_EQ(board->tapState(), TapState::ChooseHole);
    EXPECT_EQ(board->tapFromIndex(), 9);
    EXPECT_TRUE(hole(9).glow);
    EXPECT_TRUE(hole(7).question);
}

TEST_F(BoardTest, ChoosingTheStartingHoleEmptiesIt) {
    make("triangle15_12345", 0, TapState::ChooseStart);
    EXPECT_EQ(board->getCountOfOccupiedPositions(), 15);
    // With no empty position there is nowhere to land, so no jump exists until a hole is chosen.
    EXPECT_TRUE(board->getListOfPossibleMoves().empty());
    board->handleTap(99);  // not a position: still waiting
    EXPECT_EQ(board->tapState(), TapState::ChooseStart);
    EXPECT_TRUE(sounds.played.empty());
    board->handleTap(5);
    EXPECT_EQ(sounds.played, std::vector<std::string>{"jump"});
    EXPECT_EQ(board->value(5), Board::EMPTY);
    EXPECT_TRUE(hole(5).isEmpty());
    EXPECT_EQ(game.score, 14);
    EXPECT_EQ(game.lastText(), "TAP PEG TO MOVE");
    EXPECT_EQ(board->tapState(), TapState::ChoosePeg);
    // Choosing the start neither starts the clock nor ends the game.
    EXPECT_EQ(game.firstInteractions, 0);
    EXPECT_EQ(game.overs, 0);
    EXPECT_FALSE(board->canUndo());
}

TEST_F(BoardTest, NewBoardInvalidatesTheSharedSnapshot) {
    make("xhourglass10");
    play({6, 3, 1});
    ASSERT_TRUE(UndoState::shared().isValid);
    make("triangle15_12345");
    EXPECT_FALSE(board->canUndo());
    const std::vector<int> fresh = board->positions();
    board->undo();  // the old game's snapshot must not land on this board
    EXPECT_EQ(board->positions(), fresh);
    EXPECT_EQ(board->ndmoves(), 0);
}

TEST_F(BoardTest, SnapshotThatDoesNotFitTheBoardIsDroppedWhole) {
    const BoardLayout* l = BoardLayouts::byKey("xhourglass10");
    UndoState snapshot;
    // Declared after snapshot, which it points to, so the board is destroyed first.
    Board b(Board::Params{&game, l, 1, TapState::ChoosePeg, nullptr, &sounds, &snapshot});
    b.handleTap(6);
    // Set by hand, so that the 7 from the snapshot would show if it reached the play data.
    game.playDataMoves = 1;
    // A snapshot of a longer board, as if left by another game.
    snapshot.positions.assign(15, Board::OCCUPIED);
    snapshot.nmoves = snapshot.ndmoves = 7;
    snapshot.nmovehistory = 0;
    // canUndo() does not compare sizes; undo() finds the mismatch. It then applies nothing, not
    // even the counts, and the snapshot is no longer valid.
    ASSERT_TRUE(b.canUndo());
    const std::vector<int> before = b.positions();
    b.undo();
    EXPECT_EQ(b.positions(), before);
    EXPECT_EQ(b.ndmoves(), 1);
    EXPECT_EQ(game.playDataMoves, 1);
    EXPECT_EQ(b.moveHistory().size(), 1u);
    EXPECT_FALSE(b.canUndo());
    EXPECT_EQ(game.score, 8);
}

TEST_F(BoardTest, ImpossibleJumpsAreRefusedAndChangeNothing) {
    make("xhourglass10");
    for (const Move& m : {Move{6, 3, 1}, Move{1, 3, 6}, Move{2, 1, 0}, Move{0, 0, 0}, Move{9, 8, 7}, Move{1, 2, 3}}) {
        if (m == Move{6, 3, 1}) continue;
        const std::vector<int> before = board->positions();
        // The grounds for refusal differ: 1-3-6 starts on the empty hole, 2-1-0 leaves the board,
        // 9-8-7 lands on a peg and 1-2-3 is no jump of this layout. A refused jump must not save a
        // snapshot either.
        EXPECT_FALSE(board->performMove(m)) << m.from << '-' << m.over << '-' << m.to;
        EXPECT_EQ(board->positions(), before);
        EXPECT_FALSE(board->canUndo());
    }
    EXPECT_TRUE(board->performMove({6, 3, 1}));
    EXPECT_TRUE(board->canUndo());
}

TEST_F(BoardTest, PossibleJumpQueriesFollowTheBoard) {
    make("xhourglass10");
    play({6, 3, 1});
    play({7, 5, 3});
    // Empty now: 5, 6, 7.
    EXPECT_EQ(board->getListOfEmptyPositions(), (std::vector<int>{5, 6, 7}));
    // Ordered by the hole they land in: 5, 6, then 7. 3-5-7 is missing because 5, the position to
    // jump over, is empty.
    EXPECT_EQ(board->getListOfPossibleMoves(), parseMoves("10-8-5 1-3-6 9-8-7"));
    EXPECT_EQ(board->getListOfPossibleMovesFrom(9), parseMoves("9-8-7"));
    EXPECT_TRUE(board->getListOfPossibleMovesFrom(5).empty());
    EXPECT_EQ(board->getListOfPossibleMovesFromTo(1, 6), parseMoves("1-3-6"));
    EXPECT_TRUE(board->getListOfPossibleMovesFromTo(1, 4).empty());
    // A position off the board gives an empty list, just like a pair with no jump.
    EXPECT_TRUE(board->getListOfPossibleMovesFromTo(1, 99).empty());
}

TEST_F(BoardTest, VictoryStarsStartAtEveryEmptyHole) {
    make("xhourglass10");
    play({6, 3, 1});
    RecordingStars stars;
    board->createVictoryStars(stars, 3);
    ASSERT_EQ(stars.bursts.size(), 2u);
    EXPECT_EQ(stars.bursts[0].x, hole(3).homeX());
    EXPECT_EQ(stars.bursts[1].y, hole(6).homeY());
    EXPECT_EQ(stars.bursts[1].n, 3);
}

TEST_F(BoardTest, WorksWithoutViewsOrController) {
    const BoardLayout* l = BoardLayouts::byKey("xhourglass10");
    Board bare(Board::Params{nullptr, l, 1, TapState::ChoosePeg, nullptr, &sounds, nullptr});
    bare.handleTap(6);
    EXPECT_EQ(bare.getCountOfOccupiedPositions(), 8);
    // Without views hole() returns null, so the bursts have to take their places from Board::col2x
    // and Board::row2y.
    EXPECT_EQ(bare.hole(1), nullptr);
    RecordingStars stars;
    bare.createVictoryStars(stars, 1);
    ASSERT_EQ(stars.bursts.size(), 2u);
    EXPECT_DOUBLE_EQ(stars.bursts[0].x, Board::col2x(2));  // position 3 is column 2, row 2
    EXPECT_DOUBLE_EQ(stars.bursts[0].y, Board::row2y(2));
    bare.undo();
    EXPECT_EQ(bare.getCountOfOccupiedPositions(), 9);
}

TEST_F(BoardTest, BoardKeepsItsLayoutWhenTheClassLayoutChanges) {
    make("xhourglass10");
    // setLayout changes a setting of the class, while this board goes on using the layout given to
    // its constructor.
    Board::setLayout(*BoardLayouts::byKey("triangle15_12345"));
    EXPECT_EQ(board->n(), 10);
    play({6, 3, 1});
    EXPECT_EQ(board->getCountOfOccupiedPositions(), 8);
}

TEST_F(BoardTest, DestroyRemovesEveryView) {
    make("xhourglass10");
    // Read before destroy(), so the expected number does not depend on what the board keeps
    // afterwards.
    const size_t grooves = board->layoutData().uniquePaths.size();
    board->destroy();
    EXPECT_EQ(views.destroyedPaths.size(), grooves);
    EXPECT_EQ(board->hole(1), nullptr);
    board->update();  // nothing left to advance
}

TEST_F(BoardTest, UpdateAdvancesEveryHole) {
    make("xhourglass10");
    board->update();
    board->update();
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(hole(i).updates, 2);
}
