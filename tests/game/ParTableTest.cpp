// The shipped par table against the solver: derived again for a sample of
// boards and starts, and every shipped line checked by playing it.
#include "game/ParTable.h"

#include <gtest/gtest.h>

#include "core/TestEngine.h"
#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/Solver.h"
#include "game/UndoState.h"

namespace {

// The engine is built anew for each test, before its body runs. The ParLine test does without it
// because parseLine needs no table.
class ParTableTest : public ::testing::Test {
protected:
    TestEngine rig;  // the table is read from the assets through the engine
};

TEST_F(ParTableTest, ParIsTheSolversFewestMovesForASampleOfBoardsAndStarts) {
    int checked = 0;
    for (const BoardLayout& layout : BoardLayouts::all()) {
        if (layout.n > 16) continue;  // the larger boards take the tool minutes
        Solver solver(layout);
        // Every second start is tried: 1, 3, 5, 7 and 9 on a board of ten.
        for (int start = 1; start <= layout.n; start += 2) {
            SCOPED_TRACE(layout.key + " start " + std::to_string(start));
            EXPECT_EQ(ParTable::par(layout.key, start), solver.fewestMoves(start));
            ++checked;
        }
    }
    // Guards against a sample that shrinks unnoticed, since a loop over no boards would pass.
    EXPECT_GT(checked, 80);
}

TEST_F(ParTableTest, EveryStartOfEveryBoardHasALineThatPlaysToParAndOnePeg) {
    for (const BoardLayout& layout : BoardLayouts::all()) {
        for (int start = 1; start <= layout.n; ++start) {
            SCOPED_TRACE(layout.key + " start " + std::to_string(start));
            const std::optional<int> par = ParTable::par(layout.key, start);
            ASSERT_TRUE(par);
            UndoState undo;
            Board board({.layout = &layout, .empty = start, .tapState = TapState::ChoosePeg, .undo = &undo});
            ASSERT_TRUE(board.replay(ParTable::line(layout.key, start)));
            // Both checks are needed: ending on one peg does not show that the line keeps to par,
            // and a matching count does not show that it ends on one peg.
            EXPECT_EQ(board.getCountOfOccupiedPositions(), 1);
            EXPECT_EQ(board.ndmoves(), *par);
        }
    }
}

TEST(ParLine, AJumpThatIsNotOneOfTheBoardsSpoilsTheWholeLine) {
    EXPECT_EQ(ParTable::parseLine("xhourglass10", "6-1 7-3").size(), 2u);
    // The text gives only start and target; the jumped position 3 is filled in from the board.
    EXPECT_EQ(ParTable::parseLine("xhourglass10", "6-1 7-3").front(), (Move{6, 3, 1}));
    // The first three begin with a valid jump, yet nothing of it may be returned.
    for (const char* bad : {"6-1 1-2", "6-1 x", "6-1 7+3", "61"})
        EXPECT_TRUE(ParTable::parseLine("xhourglass10", bad).empty()) << bad;
    EXPECT_TRUE(ParTable::parseLine("nosuchboard", "6-1").empty());
}

TEST_F(ParTableTest, NoParOutsideTheTable) {
    EXPECT_FALSE(ParTable::par("nosuchboard", 1));
    // Starts run from 1 to 10 on this board, so 0 and 11 lie just outside either end.
    EXPECT_FALSE(ParTable::par("xhourglass10", 0));
    EXPECT_FALSE(ParTable::par("xhourglass10", 11));
    EXPECT_TRUE(ParTable::line("xhourglass10", 11).empty());
}

}  // namespace
