// Writes the par table: for every board of the catalogue and every starting
// hole, the fewest moves down to one peg (a chain of jumps by one peg is one
// move) and one line of jumps that does it, as jumps "from-to" separated by
// blanks (the jumped peg lies between the two).
// Usage: make_par OUT.json [state limit, default 20000000] [key ...]
// (no keys: the whole catalogue)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/BoardLayouts.h"
#include "game/Solver.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_par OUT.json [state limit] [key ...]\n");
        return 2;
    }
    const std::size_t limit = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20'000'000;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    int missing = 0;
    const std::vector<std::string> keys(argv + std::min(argc, 3), argv + argc);
    for (const BoardLayout& layout : BoardLayouts::all()) {
        if (!keys.empty() && std::find(keys.begin(), keys.end(), layout.key) == keys.end()) continue;
        const auto t0 = std::chrono::steady_clock::now();
        Solver solver(layout);
        nlohmann::ordered_json par = nlohmann::ordered_json::array(), lines = nlohmann::ordered_json::array();
        for (int start = 1; start <= layout.n; ++start) {
            const std::vector<Move> line = solver.fewestMovesLine(start, limit);
            int moves = 0;
            std::string text;
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (i == 0 || line[i - 1].to != line[i].from) ++moves;
                if (i) text += ' ';
                text += std::to_string(line[i].from);
                text += '-';
                text += std::to_string(line[i].to);
            }
            if (line.empty()) ++missing;
            par.push_back(moves);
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
