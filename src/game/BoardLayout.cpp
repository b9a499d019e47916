/*
 * Turns rows of grid columns into a complete board record. makeBoardLayout numbers the positions
 * in reading order, and deriveValidMoves then looks up neighbours by cell to find the jumps.
 */
#include "game/BoardLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

// Grid cell in whole units: twice the column, and the row.
using Cell = std::pair<int, int>;

// Doubling makes half columns whole, so cells match exactly as map keys: column 1.5 becomes 3.
Cell cellOf(const GridCoord& c) { return {static_cast<int>(std::lround(c.col * 2)), c.row}; }

// The six neighbour steps in (2 * column, row) units.
constexpr Cell kSteps[6] = {{2, 0}, {-2, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

}  // namespace

std::vector<Move> deriveValidMoves(const std::vector<GridCoord>& coords) {
    std::map<Cell, int> index;
    // If two positions share a cell, emplace keeps the lower number.
    for (size_t i = 0; i < coords.size(); ++i) index.emplace(cellOf(coords[i]), static_cast<int>(i) + 1);

    std::vector<Move> moves;
    for (size_t i = 0; i < coords.size(); ++i) {
        const Cell from = cellOf(coords[i]);
        for (const Cell& step : kSteps) {
            // From column 1, row 1, which is cell (2, 1), step (1, 1) jumps over (3, 2) and lands
            // on (4, 3), column 2 of row 3. Both cells must exist.
            auto over = index.find({from.first + step.first, from.second + step.second});
            auto to = index.find({from.first + 2 * step.first, from.second + 2 * step.second});
            if (over != index.end() && to != index.end())
                moves.push_back({static_cast<int>(i) + 1, over->second, to->second});
        }
    }
    std::sort(moves.begin(), moves.end());
    return moves;
}

BoardLayout makeBoardLayout(std::string key, std::string name, std::string shortname,
                            const std::vector<std::vector<double>>& rowColumns) {
    BoardLayout layout;
    layout.key = std::move(key);
    layout.name = std::move(name);
    layout.shortname = std::move(shortname);
    for (size_t r = 0; r < rowColumns.size(); ++r) {
        for (double col : rowColumns[r]) layout.coords.push_back({col, static_cast<int>(r) + 1});
    }
    layout.n = static_cast<int>(layout.coords.size());
    for (const GridCoord& c : layout.coords) {
        layout.cols = std::max(layout.cols, c.col);
        layout.rows = std::max(layout.rows, c.row);
    }
    layout.validMoves = deriveValidMoves(layout.coords);
    return layout;
}
