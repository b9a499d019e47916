#include "game/Coach.h"

#include <gtest/gtest.h>

#include "core/UserRecord.h"
#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/UndoState.h"

// The jump the coach plays out is one the board allows: on every board of
// the catalogue and from every starting hole, its peg can jump and the jump
// is made.
TEST(Coach, TheJumpShownIsLegalOnEveryBoardFromEveryStart) {
    int boards = 0;
    for (const BoardLayout& l : BoardLayouts::all()) {
        SCOPED_TRACE(l.key);
        ++boards;
        Board::setLayout(l);
        for (int start = 1; start <= l.n; ++start) {
            UndoState undo;
            Board board({.layout = &l, .empty = start, .tapState = TapState::ChoosePeg, .undo = &undo});
            const std::optional<Move> m = Coach::demoMove(board);
            ASSERT_TRUE(m) << "start " << start;
            const std::vector<Move> fromPeg = board.getListOfPossibleMovesFrom(m->from);
            EXPECT_NE(std::find(fromPeg.begin(), fromPeg.end(), *m), fromPeg.end()) << "start " << start;
            EXPECT_EQ(m->to, start) << "the only empty hole is where a first jump lands";
            EXPECT_TRUE(board.performMove(*m)) << "start " << start;
        }
    }
    EXPECT_EQ(boards, 40);
}

// Wanted until a game has been finished on any board.
TEST(Coach, WantedUntilAGameIsFinished) {
    EXPECT_FALSE(Coach::isWanted(nullptr));
    UserRecord r;
    EXPECT_TRUE(Coach::isWanted(&r)) << "no statistics at all";
    r.stats["triangle15_12345"] = {};
    r.stats["xhourglass10"] = {};
    EXPECT_TRUE(Coach::isWanted(&r)) << "boards with nothing recorded";
    r.stats["xhourglass10"].games = 1;
    EXPECT_FALSE(Coach::isWanted(&r));
}
