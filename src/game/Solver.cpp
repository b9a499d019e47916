/*
 * Searches boards held as bit masks, with jumps precomputed as masks too. `search` answers whether
 * a board can be won and remembers the verdict in `won_` or `lost_`. `solution` follows those
 * verdicts to build a line, and `layered` uses them to skip dead boards while it counts moves. The
 * verdicts stay for the solver's lifetime, so later queries profit from earlier ones.
 */
#include "game/Solver.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <unordered_map>

void Solver::Memo::reset(int n) {
    // One bit per possible board: 26 positions need 2^26 bits, or 8 MiB for each memo. Each
    // further position would double that, hence the hash set for larger boards.
    dense_ = n <= kDenseLimit;
    set_.clear();
    bits_.assign(dense_ ? ((std::size_t{1} << n) + 63) / 64 : 0, 0);
}

bool Solver::Memo::has(Pegs p) const {
    // The upper bits pick the word and the low six the bit in it: board 70 is bit 6 of word 1. A
    // dense memo has room only for boards below 2^n.
    if (dense_) return (bits_[p >> 6] >> (p & 63)) & 1;
    return set_.count(p) != 0;
}

void Solver::Memo::add(Pegs p) {
    if (dense_)
        bits_[p >> 6] |= std::uint64_t{1} << (p & 63);
    else
        set_.insert(p);
}

Solver::Solver(const BoardLayout& layout) : layout_(layout), n_(layout.n) {
    supported_ = n_ >= 1 && n_ <= kMaxPositions && static_cast<int>(layout.coords.size()) == n_;
    if (!supported_) return;
    for (const Move& m : layout.validMoves) {
        if (m.from < 1 || m.over < 1 || m.to < 1 || m.from > n_ || m.over > n_ || m.to > n_) continue;
        // Position 1 is bit 0. For a jump 1 over 2 to 3, `need` is 011, `to` is 100 and `flip` is
        // 111, so XOR turns board 011 into 100.
        const Pegs from = Pegs{1} << (m.from - 1), over = Pegs{1} << (m.over - 1), to = Pegs{1} << (m.to - 1);
        moves_.push_back({from | over, to, from | over | to, m.from, m.to, m});
    }
    won_.reset(n_);
    lost_.reset(n_);
}

Solver::Pegs Solver::startPegs(int emptyPos) const {
    // Shifting a 32-bit value by 32 is undefined, so a full board of 32 is written out. With 5
    // positions and hole 2 empty the result is 11101.
    Pegs all = n_ >= 32 ? std::numeric_limits<Pegs>::max() : (Pegs{1} << n_) - 1;
    if (emptyPos >= 1 && emptyPos <= n_) all &= ~(Pegs{1} << (emptyPos - 1));
    return all;
}

// Depth-first search; every board visited is remembered as won or lost, so
// each board is expanded at most once per solver.
bool Solver::search(Pegs pegs) {
    if (std::popcount(pegs) == 1) return true;
    if (won_.has(pegs)) return true;
    if (lost_.has(pegs)) return false;
    for (const BitMove& m : moves_) {
        // Each jump takes one peg off, so the recursion is never deeper than the number of pegs.
        if ((pegs & m.need) == m.need && !(pegs & m.to) && search(pegs ^ m.flip)) {
            won_.add(pegs);
            return true;
        }
    }
    lost_.add(pegs);
    return false;
}

bool Solver::canReachOnePeg(Pegs pegs) { return supported_ && pegs != 0 && search(pegs); }

std::vector<Move> Solver::solution(Pegs pegs) {
    std::vector<Move> line;
    if (!canReachOnePeg(pegs)) return line;
    // The board is winnable at the top of each round, so some jump keeps it winnable and the inner
    // loop finds one; no step has to be taken back.
    while (std::popcount(pegs) > 1) {
        for (const BitMove& m : moves_) {
            if ((pegs & m.need) == m.need && !(pegs & m.to) && search(pegs ^ m.flip)) {
                line.push_back(m.move);
                pegs ^= m.flip;
                break;
            }
        }
    }
    return line;
}

// Every jump removes one peg, so the boards form layers by peg count and the
// cheapest way through them is found one layer at a time. A state is a board
// plus the position of the peg that moved last (a jump by that peg continues
// its chain for free). Only boards that can still reach one peg are kept.
std::optional<int> Solver::fewestMoves(int emptyPos, std::size_t stateLimit) {
    return layered(emptyPos, stateLimit, nullptr);
}

std::vector<Move> Solver::fewestMovesLine(int emptyPos, std::size_t stateLimit) {
    std::vector<Move> line;
    if (!layered(emptyPos, stateLimit, &line)) line.clear();
    return line;
}

std::optional<int> Solver::layered(int emptyPos, std::size_t stateLimit, std::vector<Move>* line) {
    if (!solvableFromStart(emptyPos)) return std::nullopt;
    using Key = std::uint64_t;
    // The low six bits of a key hold the last landing position, at most 32, so 63 matches no peg
    // and the first jump always costs a move. Board 5 with last position 3 gives 5 * 64 + 3 = 323.
    constexpr Key kNoLast = 63;
    auto keyOf = [](Pegs p, Key last) { return (Key{p} << 6) | last; };
    struct Step {
        int cost;
        Key parent;  // the state it was reached from, cheapest first
        int move;    // index into moves_
    };
    // Every layer is kept when the way back is wanted.
    std::vector<std::unordered_map<Key, Step>> layers;
    layers.push_back({{keyOf(startPegs(emptyPos), kNoLast), Step{0, 0, -1}}});
    std::size_t held = layers.back().size();
    while (!layers.back().empty()) {
        const auto& layer = layers.back();
        // All boards of a layer have the same number of pegs, so one of them tells whether the end
        // is reached.
        const Pegs any = static_cast<Pegs>(layer.begin()->first >> 6);
        if (std::popcount(any) == 1) {
            // Equal costs are settled by the smaller key, as hash map order is unspecified and
            // could otherwise change the line returned.
            auto best = layer.begin();
            for (auto it = layer.begin(); it != layer.end(); ++it)
                if (it->second.cost < best->second.cost || (it->second.cost == best->second.cost && it->first < best->first))
                    best = it;
            if (line) {
                line->clear();
                Key key = best->first;
                // Walks the parents back to layer 0, whose start state has no move. The jumps come
                // out last first and are reversed afterwards.
                for (std::size_t depth = layers.size() - 1; depth > 0; --depth) {
                    const Step& step = layers[depth].at(key);
                    line->push_back(moves_[static_cast<std::size_t>(step.move)].move);
                    key = step.parent;
                }
                std::reverse(line->begin(), line->end());
            }
            return best->second.cost;
        }
        std::unordered_map<Key, Step> next;
        for (const auto& [key, step] : layer) {
            const Pegs pegs = static_cast<Pegs>(key >> 6);
            const Key last = key & 63;
            for (std::size_t i = 0; i < moves_.size(); ++i) {
                const BitMove& m = moves_[i];
                if ((pegs & m.need) != m.need || (pegs & m.to)) continue;
                const Pegs after = pegs ^ m.flip;
                if (!search(after)) continue;
                // After a jump landing on 3, a jump from 3 adds 0 and one from any other position
                // adds 1.
                const int c = step.cost + (static_cast<Key>(m.from) == last ? 0 : 1);
                const Step s{c, key, static_cast<int>(i)};
                auto [it, added] = next.try_emplace(keyOf(after, static_cast<Key>(m.toIndex)), s);
                if (!added && (c < it->second.cost || (c == it->second.cost && key < it->second.parent))) it->second = s;
            }
        }
        // Counts dropped layers as well, so the limit strikes at the same point with or without
        // `line`.
        held += next.size();
        if (held > stateLimit) return std::nullopt;
        // Ends the life of `layer`, so this must come after the loop that reads it.
        if (!line) layers.clear();
        layers.push_back(std::move(next));
    }
    return std::nullopt;
}

std::vector<int> Solver::positionsWithoutIncomingJump() const {
    std::vector<int> missing;
    for (int i = 1; i <= n_; ++i) {
        // Reads the layout's own moves instead of `moves_`, which stays empty for unsupported
        // boards.
        bool landed = std::any_of(layout_.validMoves.begin(), layout_.validMoves.end(),
                                  [i](const Move& m) { return m.to == i; });
        if (!landed) missing.push_back(i);
    }
    return missing;
}
