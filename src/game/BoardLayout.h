#pragma once
// A board of the catalogue: where its positions lie on the triangular grid,
// which jumps are legal, and how it is named on screen.
#include <string>
#include <vector>

#include "game/Move.h"

// Grid position: columns advance in halves, rows in whole steps; both start
// at 1 for the leftmost column and the topmost row in use.
struct GridCoord {
    double col = 0;
    int row = 0;

    friend bool operator==(const GridCoord&, const GridCoord&) = default;
};

struct BoardLayout {
    std::string key;                 // unique, compared exactly
    int n = 0;                       // number of positions
    std::string name;                // long name for the board list
    std::string shortname;           // short name for the statistics screen
    std::vector<Move> validMoves;    // every jump inside the board, sorted by from, then over
    std::vector<GridCoord> coords;   // position i is coords[i - 1]
    double cols = 0;                 // largest column
    int rows = 0;                    // largest row
    int seq = 0;                     // 1-based place in the catalogue

    // Coordinates of position i (1-based); no bounds check beyond an assert.
    const GridCoord& coord(int i) const { return coords[static_cast<size_t>(i - 1)]; }
};

// Builds a record from its coordinates, given row by row from the top with
// the columns of each row from left to right: numbers the positions, derives
// n, cols, rows and every legal jump. seq is left 0 for the catalogue to set.
BoardLayout makeBoardLayout(std::string key, std::string name, std::string shortname,
                            const std::vector<std::vector<double>>& rowColumns);

// The jumps of a set of coordinates: every (from, over, to) of three
// consecutive neighbours along one grid direction, both ways, sorted.
std::vector<Move> deriveValidMoves(const std::vector<GridCoord>& coords);
