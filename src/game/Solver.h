#pragma once
// Exhaustive solver for a board layout: can the board be played down to one
// peg, and in how few moves? Positions are bits of a 32-bit board (bit i-1 is
// position i); results are memoised per board, so asking for every start of a
// board costs little more than asking for one.
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "game/BoardLayout.h"

class Solver {
public:
    using Pegs = std::uint32_t;
    static constexpr int kMaxPositions = 32;

    // Layouts with more than kMaxPositions positions are refused: every query
    // then answers "not solvable".
    explicit Solver(const BoardLayout& layout);

    bool supported() const { return supported_; }
    int positions() const { return n_; }

    // The board with every position but `emptyPos` holding a peg.
    Pegs startPegs(int emptyPos) const;

    // True when some sequence of jumps from `pegs` leaves exactly one peg.
    bool canReachOnePeg(Pegs pegs);
    bool solvableFromStart(int emptyPos) { return supported_ && canReachOnePeg(startPegs(emptyPos)); }

    // One winning sequence of jumps from `pegs`, empty when there is none.
    std::vector<Move> solution(Pegs pegs);

    // The fewest moves down to one peg, where a chain of jumps by the same peg
    // counts once. Gives up (empty) when the search would hold more than
    // `stateLimit` states, or when no single-peg end exists.
    std::optional<int> fewestMoves(int emptyPos, std::size_t stateLimit = 2'000'000);
    // One sequence of jumps down to one peg in the fewest moves; empty when
    // fewestMoves gives up or there is none.
    std::vector<Move> fewestMovesLine(int emptyPos, std::size_t stateLimit = 2'000'000);

    // Positions that no jump lands in: a game started there has no first move.
    std::vector<int> positionsWithoutIncomingJump() const;

private:
    struct BitMove {
        Pegs need;   // from and over must be occupied
        Pegs to;     // must be empty
        Pegs flip;   // from | over | to
        int from, toIndex;
        Move move;
    };

    // A set of boards: a bit per board up to kDenseLimit positions, a hash
    // set beyond.
    class Memo {
    public:
        void reset(int n);
        bool has(Pegs p) const;
        void add(Pegs p);

    private:
        std::vector<std::uint64_t> bits_;
        std::unordered_set<Pegs> set_;
        bool dense_ = true;
    };
    static constexpr int kDenseLimit = 26;

    bool search(Pegs pegs);
    // The layer search behind fewestMoves; with `line`, also the jumps of
    // one cheapest way.
    std::optional<int> layered(int emptyPos, std::size_t stateLimit, std::vector<Move>* line);

    const BoardLayout& layout_;
    int n_ = 0;
    bool supported_ = false;
    std::vector<BitMove> moves_;
    Memo won_, lost_;
};
