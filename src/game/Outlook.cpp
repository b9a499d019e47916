/*
 * Finds the fewest pegs a position can end with by trying the jumps depth first over bit sets, one
 * bit per hole. The constructor turns the layout's jumps into masks; best and hint both go through
 * exact, which runs the recursive search and turns a stop into nullopt. Answers are kept in a
 * nibble table or a hash map, so later queries reuse them.
 */
#include "game/Outlook.h"

#include <algorithm>
#include <bit>

Outlook::Outlook(const BoardLayout& layout) : n_(layout.n) {
    supported_ = n_ >= 1 && n_ <= 32;
    if (!supported_) return;
    for (const Move& m : layout.validMoves) {
        // Positions outside 1..n_ would give shifts and table indexes out of range.
        if (m.from < 1 || m.over < 1 || m.to < 1 || m.from > n_ || m.over > n_ || m.to > n_) continue;
        const Pegs from = Pegs{1} << (m.from - 1), over = Pegs{1} << (m.over - 1), to = Pegs{1} << (m.to - 1);
        // With from 1, over 2, to 3, need is 0b011 and flip 0b111, so 0b011 ^ 0b111 leaves 0b100.
        moves_.push_back({from | over, to, from | over | to, m});
    }
    if (n_ <= kDenseLimit) dense_.assign((std::size_t{1} << n_) / 2 + 1, 0);
}

Outlook::Pegs Outlook::pegsOf(const std::vector<int>& positions) {
    Pegs pegs = 0;
    for (std::size_t i = 0; i < positions.size() && i < 32; ++i)
        if (positions[i] > 0) pegs |= Pegs{1} << i;
    return pegs;
}

int Outlook::recall(Pegs p) const {
    // Position 5 is the high nibble of byte 2.
    if (!dense_.empty()) return (dense_[p >> 1] >> ((p & 1) * 4)) & 0xF;
    auto it = sparse_.find(p);
    return it == sparse_.end() ? 0 : it->second;
}

void Outlook::remember(Pegs p, int value) {
    // OR is enough because search stores a position only after recall gave 0 for it.
    if (!dense_.empty())
        dense_[p >> 1] = static_cast<std::uint8_t>(dense_[p >> 1] | (value << ((p & 1) * 4)));
    else
        sparse_[p] = static_cast<std::uint8_t>(value);
}

// Depth first; a position is remembered only once its answer is complete, so
// a stop leaves nothing half-known behind.
int Outlook::search(Pegs pegs) {
    if (const int known = recall(pegs)) return known;
    if (stop_ && ++sinceCheck_ >= 4096) {
        sinceCheck_ = 0;
        if (stop_->load(std::memory_order_relaxed)) throw Stopped{};
    }
    // Play goes on while a jump is left: the pegs count only where none is.
    int best = 0;
    for (const BitMove& m : moves_) {
        // A jump always leaves a peg, so 1 cannot be beaten.
        if (best == 1) break;
        if ((pegs & m.need) != m.need || (pegs & m.to)) continue;
        const int after = search(pegs ^ m.flip);
        best = best == 0 ? after : std::min(best, after);
    }
    if (best == 0) best = std::min(std::popcount(pegs), EXACT_LIMIT);
    remember(pegs, best);
    return best;
}

std::optional<int> Outlook::best(Pegs pegs, const std::atomic<bool>* stop) {
    const std::optional<int> e = exact(pegs, stop);
    if (!e) return std::nullopt;
    return std::min(*e, MORE);
}

std::optional<int> Outlook::exact(Pegs pegs, const std::atomic<bool>* stop) {
    // An empty board would score 0, which the table reads as unknown.
    if (!supported_ || pegs == 0) return std::nullopt;
    stop_ = stop;
    sinceCheck_ = 4095;  // a stop that came before the search is seen at once
    try {
        return search(pegs);
    } catch (const Stopped&) {
        return std::nullopt;
    }
}

std::optional<Move> Outlook::hint(Pegs pegs, const std::atomic<bool>* stop) {
    const std::optional<int> target = exact(pegs, stop);
    if (!target) return std::nullopt;
    for (const BitMove& m : moves_) {
        if ((pegs & m.need) != m.need || (pegs & m.to)) continue;
        // The search for target has already remembered the positions compared here.
        const std::optional<int> after = exact(pegs ^ m.flip, stop);
        if (!after) return std::nullopt;
        if (*after == *target) return m.move;
    }
    return std::nullopt;
}

std::size_t Outlook::bytesHeld() const {
    return dense_.capacity() + sparse_.size() * (sizeof(Pegs) + 1 + 2 * sizeof(void*));
}
