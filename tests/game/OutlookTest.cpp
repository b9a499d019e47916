// The practice outlook: best reachable result against a count of every
// game, and the worker that answers only the latest question.
#include "game/OutlookWorker.h"

#include <gtest/gtest.h>

#include <random>

#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/UndoState.h"

namespace {

// Fewest pegs left by any sequence of jumps, capped at `cap` (four: what
// the light shows).
int everyGame(const BoardLayout& l, Outlook::Pegs pegs, int cap = 4) {
    // 0 stands for "no jump found yet"; it cannot be a real result, because every jump leaves at
    // least the peg that landed.
    int best = 0;
    for (const Move& m : l.validMoves) {
        // Position p is bit p - 1. A jump needs pegs at from and over and none at to.
        const Outlook::Pegs f = 1u << (m.from - 1), o = 1u << (m.over - 1), t = 1u << (m.to - 1);
        if ((pegs & f) && (pegs & o) && !(pegs & t)) {
            // Flipping the three bits clears from and over and sets to: with pegs on 1 and 2, a
            // jump from 1 over 2 to 3 turns binary 011 into 100.
            const int after = everyGame(l, pegs ^ f ^ o ^ t, cap);
            best = best ? std::min(best, after) : after;
        }
    }
    // Only a position without a jump is counted and capped; the minimum then carries that count up
    // through the recursion.
    return best ? best : std::min(std::popcount(pegs), cap);
}

TEST(Outlook, MatchesACountOfEveryGameOnRandomPositions) {
    // A fixed seed makes a failing position come back on the next run.
    std::mt19937 rng(7);
    for (const char* key : {"xhourglass10", "cross10_1252", "rectangle12_3333"}) {
        const BoardLayout& layout = *BoardLayouts::byKey(key);
        Outlook outlook(layout);
        for (int game = 0; game < 10; ++game) {
            UndoState undo;
            // The starting hole moves on with each game: game 0 leaves position 1 empty, game 1
            // position 2, wrapping round after the last.
            Board board({.layout = &layout, .empty = 1 + game % layout.n, .tapState = TapState::ChoosePeg, .undo = &undo});
            while (true) {
                const Outlook::Pegs pegs = Outlook::pegsOf(board.positions());
                ASSERT_EQ(outlook.best(pegs), everyGame(layout, pegs)) << key;
                const auto hint = outlook.hint(pegs);
                const auto moves = board.getListOfPossibleMoves();
                // A hint must exist exactly when a jump does; as this assertion stops the test on
                // a mismatch, the hint can be dereferenced after the break.
                ASSERT_EQ(hint.has_value(), !moves.empty());
                if (moves.empty()) break;
                const Move h = *hint;
                const Outlook::Pegs after = pegs ^ (1u << (h.from - 1)) ^ (1u << (h.over - 1)) ^ (1u << (h.to - 1));
                EXPECT_EQ(outlook.best(after), outlook.best(pegs)) << "the hint keeps the best result";

                // Play goes on with a random jump, not the hint, so positions spoiled by poor play
                // are compared too.
                board.performMove(moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)]);
            }
        }
    }
}

// Where the light only says "more" (four pegs or more), the hint still keeps
// the exact best: a jump that leaves five where four can be reached is no hint.
TEST(Outlook, TheHintKeepsTheExactBestWhereTheLightSaysMore) {
    std::mt19937 rng(11);
    int more = 0;
    for (const char* key : {"xhourglass10", "cross10_1252", "rectangle12_3333", "triangle12_2343", "hourglass12_4323",
                            "kite12_1452", "modrect14_3434", "triangle15_12345", "rectangle16_4444"}) {
        const BoardLayout& layout = *BoardLayouts::byKey(key);
        Outlook outlook(layout);
        for (int game = 0; game < 30; ++game) {
            UndoState undo;
            Board board({.layout = &layout, .empty = 1 + game % layout.n, .tapState = TapState::ChoosePeg, .undo = &undo});
            for (auto moves = board.getListOfPossibleMoves(); !moves.empty(); moves = board.getListOfPossibleMoves()) {
                const Outlook::Pegs pegs = Outlook::pegsOf(board.positions());
                if (outlook.best(pegs) == Outlook::MORE) {
                    ++more;
                    const Move h = *outlook.hint(pegs);
                    const Outlook::Pegs after = pegs ^ (1u << (h.from - 1)) ^ (1u << (h.over - 1)) ^ (1u << (h.to - 1));
                    // The cap of 32 is the width of the peg mask's shifts here, so the counts are
                    // exact; with the default of 4, endings of four and five pegs would look
                    // equal.
                    EXPECT_EQ(everyGame(layout, after, 32), everyGame(layout, pegs, 32)) << key;
                }
                board.performMove(moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)]);
            }
        }
    }
    // Without this count the test would pass even if no position had entered the branch above.
    EXPECT_GT(more, 100) << "positions of the \"more\" band were met";
}

TEST(Outlook, AStoppedSearchGivesNoAnswerAndLeavesNoWrongOne) {
    const BoardLayout& layout = *BoardLayouts::byKey("triangle25_234565");
    Outlook outlook(layout);
    std::atomic<bool> stop{true};
    // All 25 positions are filled and bit 0 is then cleared, which leaves position 1 empty and 24
    // pegs.
    const Outlook::Pegs start = Outlook::pegsOf(std::vector<int>(25, 1)) & ~1u;
    // The flag is already set, so the search must give up with an empty answer. The same Outlook
    // is asked again without it, so anything the stopped search had stored would show in the next
    // result.
    EXPECT_FALSE(outlook.best(start, &stop));
    EXPECT_EQ(outlook.best(start), 1) << "every start of the catalogue reaches one peg";
    // 64u << 20 is 67,108,864 bytes, or 64 MiB.
    EXPECT_LE(outlook.bytesHeld(), 64u << 20);
}

TEST(OutlookWorker, OnlyTheLatestQuestionIsAnswered) {
    const BoardLayout& layout = *BoardLayouts::byKey("triangle15_12345");
    OutlookWorker worker(layout);
    const Outlook::Pegs start = Outlook::pegsOf(std::vector<int>(15, 1)) & ~1u;
    const Outlook::Pegs stuck = (1u << 0) | (1u << 14);  // two pegs far apart: no jump
    worker.ask(start);
    // Asked before the first answer is collected, so this ticket replaces the earlier one and is
    // the one poll must return.
    const std::uint64_t latest = worker.ask(stuck);
    worker.wait();
    auto a = worker.poll();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ticket, latest);
    EXPECT_EQ(a->pegs, stuck);
    // Neither peg can jump, so both stay: the best is 2 and there is no hint.
    EXPECT_EQ(a->best, 2);
    EXPECT_FALSE(a->hint);
    // The worker is still usable after an answer, and the question dropped earlier is now answered
    // in full.
    worker.ask(start);
    worker.wait();
    a = worker.poll();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pegs, start);
    EXPECT_EQ(a->best, 1);
    EXPECT_TRUE(a->hint);
}

}  // namespace
