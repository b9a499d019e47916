// Writes the par table: for every board of the catalogue and every starting
// hole, the fewest moves down to one peg (a chain of jumps by one peg is one
// move) and one line of jumps that does it, as jumps "from-to" separated by
// blanks (the jumped peg lies between the two).
// Usage: make_par OUT.json [key ...]   (no keys: the whole catalogue)
//
// One search per board serves all its starts: g(p), the fewest moves from
// the pegs p when the next jump starts a new move, is remembered for every
// position that can still end on one peg; a jump that continues the last
// peg's chain is followed without memory, since chains are short.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/BoardLayouts.h"
#include "game/Solver.h"

namespace {

using Pegs = std::uint32_t;
constexpr int kNone = 255;

class ParSearch {
public:
    explicit ParSearch(const BoardLayout& layout) : solver_(layout), n_(layout.n) {
        for (const Move& m : layout.validMoves)
            moves_.push_back({bit(m.from) | bit(m.over), bit(m.to), bit(m.from) | bit(m.over) | bit(m.to), m});
        g_.assign(std::size_t{1} << n_, 0);  // 0: not known yet; else cost + 1
    }
    // Fewest moves from the start, and the jumps of one such line.
    int line(int start, std::vector<Move>& out) {
        Pegs p = solver_.startPegs(start);
        if (!solver_.canReachOnePeg(p)) return -1;
        int last = 0;
        const int total = f(p, last);
        while (std::popcount(p) > 1) {
            const int want = f(p, last);
            for (const BitMove& m : moves_) {
                if (!possible(p, m) || !solver_.canReachOnePeg(p ^ m.flip)) continue;
                if ((m.move.from == last ? 0 : 1) + f(p ^ m.flip, m.move.to) != want) continue;
                out.push_back(m.move);
                p ^= m.flip;
                last = m.move.to;
                break;
            }
        }
        return total;
    }

private:
    struct BitMove {
        Pegs need, to, flip;
        Move move;
    };
    static Pegs bit(int i) { return Pegs{1} << (i - 1); }
    static bool possible(Pegs p, const BitMove& m) { return (p & m.need) == m.need && !(p & m.to); }

    // Fewest moves from p when the peg at `last` has just landed.
    int f(Pegs p, int last) { return std::min(g(p), chain(p, last)); }
    // Fewest moves when the next jump is made by the peg at `last`.
    int chain(Pegs p, int last) {
        int best = kNone;
        if (last == 0) return best;
        for (const BitMove& m : moves_)
            if (m.move.from == last && possible(p, m) && solver_.canReachOnePeg(p ^ m.flip))
                best = std::min(best, f(p ^ m.flip, m.move.to));
        return best;
    }
    int g(Pegs p) {
        if (std::popcount(p) == 1) return 0;
        std::uint8_t& known = g_[p];
        if (known) return known - 1;
        int best = kNone;
        for (const BitMove& m : moves_)
            if (possible(p, m) && solver_.canReachOnePeg(p ^ m.flip))
                best = std::min(best, 1 + f(p ^ m.flip, m.move.to));
        g_[p] = static_cast<std::uint8_t>(std::min(best, 254) + 1);
        return best;
    }

    Solver solver_;
    int n_;
    std::vector<BitMove> moves_;
    std::vector<std::uint8_t> g_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_par OUT.json [key ...]\n");
        return 2;
    }
    const std::vector<std::string> keys(argv + 2, argv + argc);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    int missing = 0;
    for (const BoardLayout& layout : BoardLayouts::all()) {
        if (!keys.empty() && std::find(keys.begin(), keys.end(), layout.key) == keys.end()) continue;
        const auto t0 = std::chrono::steady_clock::now();
        ParSearch search(layout);
        nlohmann::ordered_json par = nlohmann::ordered_json::array(), lines = nlohmann::ordered_json::array();
        for (int start = 1; start <= layout.n; ++start) {
            std::vector<Move> line;
            const int moves = search.line(start, line);
            std::string text;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (i) text += ' ';
                text += std::to_string(line[i].from);
                text += '-';
                text += std::to_string(line[i].to);
            }
            if (moves <= 0) ++missing;
            par.push_back(std::max(moves, 0));
            lines.push_back(text);
        }
        out[layout.key] = {{"par", par}, {"lines", lines}};
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("%-22s n=%-2d %6.2f s  par %s\n", layout.key.c_str(), layout.n, s, par.dump().c_str());
        std::fflush(stdout);
    }
    // One board a line: small, and a change shows as the lines it touches.
    std::ofstream file(argv[1]);
    file << "{\n";
    std::size_t i = 0;
    for (const auto& [key, value] : out.items())
        file << nlohmann::json(key).dump() << ": " << value.dump() << (++i < out.size() ? ",\n" : "\n");
    file << "}\n";
    std::printf("%d starts without a par\n", missing);
    return missing ? 1 : 0;
}
