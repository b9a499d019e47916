#include "game/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/BoardLayouts.h"

// Every board of the catalogue can be played down to one peg from every
// starting hole, and every hole can be jumped into (so every start has a
// first move).
TEST(Solver, EveryBoardIsSolvableFromEveryStart) {
    for (const BoardLayout& l : BoardLayouts::all()) {
        SCOPED_TRACE(l.key);
        Solver solver(l);
        ASSERT_TRUE(solver.supported());
        EXPECT_TRUE(solver.positionsWithoutIncomingJump().empty());
        for (int start = 1; start <= l.n; ++start) EXPECT_TRUE(solver.solvableFromStart(start)) << "start " << start;
    }
}

// A solution is a real sequence of legal jumps ending on one peg.
TEST(Solver, SolutionReplaysToOnePeg) {
    const BoardLayout* l = BoardLayouts::byKey(BoardLayouts::DEFAULT_KEY);
    Solver solver(*l);
    for (int start : {1, 5, 13}) {
        std::vector<bool> peg(static_cast<size_t>(l->n + 1), true);
        peg[static_cast<size_t>(start)] = false;
        const auto line = solver.solution(solver.startPegs(start));
        ASSERT_EQ(static_cast<int>(line.size()), l->n - 2);
        for (const Move& m : line) {
            ASSERT_TRUE(peg[m.from] && peg[m.over] && !peg[m.to]);
            peg[m.from] = peg[m.over] = false;
            peg[m.to] = true;
        }
        EXPECT_EQ(std::count(peg.begin() + 1, peg.end(), true), 1);
    }
}

TEST(Solver, UnsolvableShapesAreRecognised) {
    // The ten-hole triangle comes down to one peg only from the middle of an
    // edge, never from a corner or the centre.
    const BoardLayout t4 = makeBoardLayout("t4", "T4", "T4", {{2.5}, {2, 3}, {1.5, 2.5, 3.5}, {1, 2, 3, 4}});
    Solver solver(t4);
    const std::vector<int> unsolvable{1, 5, 7, 10};
    for (int start = 1; start <= t4.n; ++start) {
        const bool expected = std::find(unsolvable.begin(), unsolvable.end(), start) == unsolvable.end();
        EXPECT_EQ(solver.solvableFromStart(start), expected) << start;
    }
    EXPECT_FALSE(solver.fewestMoves(1).has_value());
    EXPECT_TRUE(solver.solution(solver.startPegs(1)).empty());

    // A straight line of three: nothing ever lands in the middle.
    const BoardLayout line = makeBoardLayout("line", "LINE", "LINE", {{1, 2, 3}});
    Solver lineSolver(line);
    EXPECT_EQ(lineSolver.positionsWithoutIncomingJump(), std::vector<int>{2});
    EXPECT_TRUE(lineSolver.solvableFromStart(1));
    EXPECT_FALSE(lineSolver.solvableFromStart(2));
}

namespace {

// Plain exhaustive search for the fewest moves, chains counted once.
int naiveFewest(const BoardLayout& l, std::vector<bool>& peg, int last, int pegs) {
    if (pegs == 1) return 0;
    int best = 1 << 20;
    for (const Move& m : l.validMoves) {
        if (!peg[m.from] || !peg[m.over] || peg[m.to]) continue;
        peg[m.from] = peg[m.over] = false;
        peg[m.to] = true;
        best = std::min(best, (m.from == last ? 0 : 1) + naiveFewest(l, peg, m.to, pegs - 1));
        peg[m.from] = peg[m.over] = true;
        peg[m.to] = false;
    }
    return best;
}

}  // namespace

TEST(Solver, FewestMovesMatchesAPlainSearch) {
    // Four in a row, hole at 2: 4-3-2 then 1-2-3, two pegs moving: 2 moves.
    const BoardLayout four = makeBoardLayout("line4", "LINE", "LINE", {{1, 2, 3, 4}});
    EXPECT_EQ(Solver(four).fewestMoves(2), 2);

    for (const char* key : {"xhourglass10", "cross10_1252", "triangle12_2343", "rectangle12_3333"}) {
        const BoardLayout& l = *BoardLayouts::byKey(key);
        Solver solver(l);
        for (int start = 1; start <= l.n; ++start) {
            std::vector<bool> peg(static_cast<size_t>(l.n + 1), true);
            peg[static_cast<size_t>(start)] = false;
            EXPECT_EQ(solver.fewestMoves(start), naiveFewest(l, peg, 0, l.n - 1)) << key << " start " << start;
        }
    }
}

TEST(Solver, FewestMovesGivesUpBeyondItsLimit) {
    Solver solver(*BoardLayouts::byKey("triangle25_234565"));
    EXPECT_FALSE(solver.fewestMoves(1, 10).has_value());
}

TEST(Solver, OversizedLayoutsAreRefused) {
    std::vector<std::vector<double>> rows(1);
    for (int i = 1; i <= 33; ++i) rows[0].push_back(i);
    const BoardLayout wide = makeBoardLayout("wide", "WIDE", "WIDE", rows);
    Solver solver(wide);
    EXPECT_FALSE(solver.supported());
    EXPECT_FALSE(solver.solvableFromStart(1));
}
