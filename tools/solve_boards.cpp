// Checks every board of the catalogue: can each starting hole be played down
// to one peg, and in how few moves (a chain of jumps by one peg is one move)?
// Usage: solve_boards [key ...]   (no keys: the whole catalogue)
// Exit status 1 when some board has a start that cannot be solved.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "game/BoardLayouts.h"
#include "game/Solver.h"

namespace {

// Searches for the fewest moves that would hold more boards than this are
// skipped, which keeps a run of the whole catalogue to seconds.
constexpr std::size_t kStateLimit = 100000;
constexpr int kGiveUpsPerBoard = 2;

bool report(const BoardLayout& l) {
    const auto t0 = std::chrono::steady_clock::now();
    Solver solver(l);
    bool allSolved = solver.supported();
    std::printf("%2d %-22s n=%-2d jumps=%-3zu\n", l.seq, l.key.c_str(), l.n, l.validMoves.size());
    int givenUp = 0;
    for (int start = 1; start <= l.n; ++start) {
        const bool ok = solver.solvableFromStart(start);
        allSolved = allSolved && ok;
        // A board whose searches keep overflowing is not searched further.
        const bool search = ok && givenUp < kGiveUpsPerBoard;
        const auto best = search ? solver.fewestMoves(start, kStateLimit) : std::nullopt;
        if (search && !best) ++givenUp;
        if (best)
            std::printf("     start %2d: one peg, fewest moves %d\n", start, *best);
        else
            std::printf("     start %2d: %s\n", start, ok ? "one peg (fewest moves not searched)" : "NOT SOLVABLE");
    }
    for (int p : solver.positionsWithoutIncomingJump()) {
        std::printf("     position %d: no jump lands here\n", p);
        allSolved = false;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("     %s (%.0f ms)\n", allSolved ? "every start solvable" : "SOME START FAILS", ms);
    return allSolved;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<const BoardLayout*> boards;
    for (int i = 1; i < argc; ++i) {
        const BoardLayout* l = BoardLayouts::byKey(argv[i]);
        if (!l) {
            std::fprintf(stderr, "solve_boards: no board with key '%s'\n", argv[i]);
            return 2;
        }
        boards.push_back(l);
    }
    if (boards.empty())
        for (const BoardLayout& l : BoardLayouts::all()) boards.push_back(&l);

    int failed = 0;
    for (const BoardLayout* l : boards) failed += report(*l) ? 0 : 1;
    std::printf("%zu boards, %d with an unsolvable start\n", boards.size(), failed);
    return failed ? 1 : 0;
}
