#pragma once
// The best result still reachable from a position: one peg, two, three, or
// more. Every position searched is remembered for the life of the object (a
// nibble per position for boards of up to 26 holes), so the queries of one
// game share their work. A search can be told to give up; what it had
// finished stays remembered and correct.
#include <atomic>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/BoardLayout.h"
#include "game/Move.h"

class Outlook {
public:
    using Pegs = std::uint32_t;
    static constexpr int MORE = 4;  // four pegs or more
    // Results are searched exactly up to this many pegs (what a nibble holds).
    static constexpr int EXACT_LIMIT = 15;
    static constexpr int kDenseLimit = 26;

    explicit Outlook(const BoardLayout& layout);

    bool supported() const { return supported_; }
    // Position values (1-based positions, value > 0 is a peg) as a bit set.
    static Pegs pegsOf(const std::vector<int>& positions);

    // 1, 2, 3 or MORE; nullopt when `stop` turned true before the answer.
    std::optional<int> best(Pegs pegs, const std::atomic<bool>* stop = nullptr);
    // A jump after which the best result is still reachable, to the peg
    // (also where the light only says "more"); nullopt when no jump is left
    // (or the search was stopped).
    std::optional<Move> hint(Pegs pegs, const std::atomic<bool>* stop = nullptr);

    // Memory the remembered positions hold, in bytes.
    std::size_t bytesHeld() const;

private:
    struct BitMove {
        Pegs need, to, flip;
        Move move;
    };
    struct Stopped {};

    int search(Pegs pegs);
    // The fewest pegs reachable, exact up to EXACT_LIMIT.
    std::optional<int> exact(Pegs pegs, const std::atomic<bool>* stop);
    int recall(Pegs pegs) const;
    void remember(Pegs pegs, int value);

    int n_ = 0;
    bool supported_ = false;
    std::vector<BitMove> moves_;
    std::vector<std::uint8_t> dense_;               // two positions a byte; 0 unknown
    std::unordered_map<Pegs, std::uint8_t> sparse_;  // boards above kDenseLimit holes
    const std::atomic<bool>* stop_ = nullptr;
    unsigned sinceCheck_ = 0;
};
