// The practice outlook's query (best reachable result and a hint) over
// random reachable positions of every catalogue board: one Outlook per game,
// as the play screen keeps one, asked after every jump of a random game.
// Prints the median and the 99th percentile of one query on this core, and
// the most memory one Outlook held.
// Usage: bench_OutlookBench [games per board, default 30]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/Outlook.h"
#include "game/UndoState.h"

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    std::mt19937 rng(12345);
    std::vector<double> all;
    std::size_t mostHeld = 0;
    std::printf("%-22s %3s %8s %8s %8s %10s\n", "board", "n", "queries", "p50 us", "p99 us", "held MB");
    for (const BoardLayout& layout : BoardLayouts::all()) {
        std::vector<double> times;
        std::size_t held = 0;
        for (int g = 0; g < games; ++g) {
            Outlook outlook(layout);
            UndoState undo;
            const int start = std::uniform_int_distribution<int>(1, layout.n)(rng);
            Board board({.layout = &layout, .empty = start, .tapState = TapState::ChoosePeg, .undo = &undo});
            while (true) {
                const Outlook::Pegs pegs = Outlook::pegsOf(board.positions());
                const auto t0 = std::chrono::steady_clock::now();
                const auto best = outlook.best(pegs);
                const auto hint = outlook.hint(pegs);
                const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
                times.push_back(us);
                if (!best) std::abort();
                const std::vector<Move> moves = board.getListOfPossibleMoves();
                if (moves.empty()) break;
                (void)hint;
                board.performMove(moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(rng)]);
            }
            held = std::max(held, outlook.bytesHeld());
        }
        std::sort(times.begin(), times.end());
        auto at = [&](const std::vector<double>& v, double q) { return v[static_cast<std::size_t>(q * (v.size() - 1))]; };
        std::printf("%-22s %3d %8zu %8.1f %8.1f %10.2f\n", layout.key.c_str(), layout.n, times.size(), at(times, 0.5),
                    at(times, 0.99), held / 1048576.0);
        all.insert(all.end(), times.begin(), times.end());
        mostHeld = std::max(mostHeld, held);
    }
    std::sort(all.begin(), all.end());
    auto at = [&](double q) { return all[static_cast<std::size_t>(q * (all.size() - 1))]; };
    std::printf("ALL %zu queries: median %.1f us, p99 %.1f us, max %.1f us; most held %.2f MB\n", all.size(), at(0.5),
                at(0.99), all.back(), mostHeld / 1048576.0);
    return 0;
}
