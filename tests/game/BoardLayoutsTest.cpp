/*
 * Holds the board catalogue to its rules: four records are compared with literal data, and the
 * whole catalogue is checked for its grid, numbering, jumps and naming. Records are reached by a
 * place counted from 1, by key, or by walking the full list. Positions are numbered from 1 too,
 * and a jump is a triple of positions: from, over, to. The closing test parses the catalogue's
 * JSON text and compares it field by field with the records in memory.
 */
#include "game/BoardLayouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

// Joins jumps as "1-3-6, 2-3-4", the form used in the table below, so a whole list is compared as
// one string, order included.
std::string movesText(const std::vector<Move>& moves) {
    std::ostringstream out;
    for (size_t i = 0; i < moves.size(); ++i) out << (i ? ", " : "") << moves[i].from << '-' << moves[i].over << '-' << moves[i].to;
    return out.str();
}

struct GivenRecord {
    const char* key;
    const char* name;
    const char* shortname;
    int n;
    double cols;
    int rows;
    std::vector<GridCoord> coords;
    const char* moves;
};

// Coordinates are column, then row, and the first pair is position 1. In the first record the jump
// 1-3-6 runs from (1.5, 1) over (2, 2) to (2.5, 3), a straight line with position 3 at its middle.
const GivenRecord kGiven[] = {
    {"xhourglass10", "EXTENDED HOURGLASS 10 (G3/2+)", "EX HRGLS 10", 10, 3, 5,
     {{1.5, 1}, {1, 2}, {2, 2}, {3, 2}, {1.5, 3}, {2.5, 3}, {1, 4}, {2, 4}, {3, 4}, {2.5, 5}},
     "1-3-6, 2-3-4, 2-5-8, 3-5-7, 3-6-9, 4-3-2, 4-6-8, 5-8-10, 6-3-1, 7-5-3, 7-8-9, 8-5-2, 8-6-4, "
     "9-6-3, 9-8-7, 10-8-5"},
    {"triangle12_2343", "TRUNCATED TRIANGLE 12 (T5-)", "TR TRI 12", 12, 4, 4,
     {{2, 1}, {3, 1}, {1.5, 2}, {2.5, 2}, {3.5, 2}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {1.5, 4}, {2.5, 4}, {3.5, 4}},
     "1-3-6, 1-4-8, 2-4-7, 2-5-9, 3-4-5, 3-7-11, 4-7-10, 4-8-12, 5-4-3, 5-8-11, 6-3-1, 6-7-8, 7-4-2, "
     "7-8-9, 8-4-1, 8-7-6, 9-5-2, 9-8-7, 10-7-4, 10-11-12, 11-7-3, 11-8-5, 12-8-4, 12-11-10"},
    {"rectangle12_3333", "RECTANGLE 12 (R3x4)", "RECT 12", 12, 3.5, 4,
     {{1, 1}, {2, 1}, {3, 1}, {1.5, 2}, {2.5, 2}, {3.5, 2}, {1, 3}, {2, 3}, {3, 3}, {1.5, 4}, {2.5, 4}, {3.5, 4}},
     "1-2-3, 1-4-8, 2-4-7, 2-5-9, 3-2-1, 3-5-8, 4-5-6, 4-8-11, 5-8-10, 5-9-12, 6-5-4, 6-9-11, 7-4-2, "
     "7-8-9, 8-4-1, 8-5-3, 9-5-2, 9-8-7, 10-8-5, 10-11-12, 11-8-4, 11-9-6, 12-9-5, 12-11-10"},
    {"modrect14_3434", "MODIFIED RECTANGLE 14 (R3/4x4)", "MOD RECT 14", 14, 4, 4,
     {{1.5, 1}, {2.5, 1}, {3.5, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {1.5, 3}, {2.5, 3}, {3.5, 3},
      {1, 4}, {2, 4}, {3, 4}, {4, 4}},
     "1-2-3, 1-5-9, 2-5-8, 2-6-10, 3-2-1, 3-6-9, 4-5-6, 4-8-12, 5-6-7, 5-8-11, 5-9-13, 6-5-4, 6-9-12, "
     "6-10-14, 7-6-5, 7-10-13, 8-5-2, 8-9-10, 9-5-1, 9-6-3, 10-6-2, 10-9-8, 11-8-5, 11-12-13, 12-8-4, "
     "12-9-6, 12-13-14, 13-9-5, 13-10-7, 13-12-11, 14-10-6, 14-13-12"},
};

}  // namespace

TEST(BoardLayouts, FirstFourRecordsAreExactlyAsGiven) {
    for (int i = 0; i < 4; ++i) {
        const GivenRecord& g = kGiven[i];
        SCOPED_TRACE(g.key);
        // Places start at 1 while the table index starts at 0.
        const BoardLayout* l = BoardLayouts::at(i + 1);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->key, g.key);
        EXPECT_EQ(l->seq, i + 1);
        EXPECT_EQ(l->name, g.name);
        EXPECT_EQ(l->shortname, g.shortname);
        EXPECT_EQ(l->n, g.n);
        EXPECT_EQ(l->cols, g.cols);
        EXPECT_EQ(l->rows, g.rows);
        EXPECT_EQ(l->coords, g.coords);
        // The derived jumps reproduce the published lists character for character.
        EXPECT_EQ(movesText(l->validMoves), g.moves);
    }
}

TEST(BoardLayouts, LookupByPlaceAndByKeyGiveTheSameRecord) {
    // These are pointer comparisons: both lookups must give the same object, not an equal copy.
    EXPECT_EQ(BoardLayouts::at(1), BoardLayouts::byKey("xhourglass10"));
    for (int i = 1; i <= BoardLayouts::count(); ++i) {
        const BoardLayout* l = BoardLayouts::at(i);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->seq, i);
        EXPECT_EQ(BoardLayouts::byKey(l->key), l);
    }
}

TEST(BoardLayouts, UnknownKeysAndPlacesAreAbsent) {
    // A key has to match completely: another case, a trailing space or a shape and count without
    // the row suffix finds nothing.
    for (const char* key : {"", "hexagon99_12345", "XHOURGLASS10", "xhourglass10 ", "triangle15"})
        EXPECT_EQ(BoardLayouts::byKey(key), nullptr) << key;
    EXPECT_EQ(BoardLayouts::at(0), nullptr);
    EXPECT_EQ(BoardLayouts::at(-1), nullptr);
    EXPECT_EQ(BoardLayouts::at(BoardLayouts::count() + 1), nullptr);
}

TEST(BoardLayouts, CatalogueSizeFitsTheThumbnailSheet) {
    EXPECT_GE(BoardLayouts::count(), 36);
    EXPECT_LE(BoardLayouts::count(), BoardLayouts::MAX_COUNT);
    std::set<std::string> keys;
    // The insert reports false for a key already in the set, which exposes a duplicate.
    for (const BoardLayout& l : BoardLayouts::all()) EXPECT_TRUE(keys.insert(l.key).second) << "duplicate " << l.key;
}

TEST(BoardLayouts, DefaultBoardIsTheFifteenHoleTriangle) {
    const BoardLayout* l = BoardLayouts::byKey(BoardLayouts::DEFAULT_KEY);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->n, 15);
    std::vector<int> perRow(static_cast<size_t>(l->rows), 0);
    // Rows count from 1, so row 1 goes into slot 0.
    for (const GridCoord& c : l->coords) ++perRow[static_cast<size_t>(c.row - 1)];
    EXPECT_EQ(perRow, (std::vector<int>{1, 2, 3, 4, 5}));
}

// Every record obeys the grid and numbering rules, whatever its shape.
TEST(BoardLayouts, EveryRecordFollowsTheGridRules) {
    for (const BoardLayout& l : BoardLayouts::all()) {
        SCOPED_TRACE(l.key);
        // Stops the test here on a mismatch, before the positions are walked.
        ASSERT_EQ(static_cast<int>(l.coords.size()), l.n);
        EXPECT_GE(l.n, 10);
        EXPECT_LE(l.n, 25);
        // Starting values beyond the range of real columns and rows, so the first position
        // replaces them.
        double minCol = 1e9, maxCol = 0;
        int minRow = 1 << 30, maxRow = 0;
        std::set<std::pair<int, int>> cells;
        for (size_t i = 0; i < l.coords.size(); ++i) {
            const GridCoord& c = l.coords[i];
            // Doubling turns half columns into whole numbers, 1.5 into 3, which can be compared
            // exactly and used in a set. A column of 1.25 would round to 3 and fail against 2.5 in
            // the next check.
            const int twice = static_cast<int>(std::lround(c.col * 2));
            EXPECT_EQ(twice, c.col * 2) << "column not a half step at " << i + 1;
            // One lattice of equilateral triangles: 2 * col + row has one parity.
            EXPECT_EQ((twice + c.row) % 2, (static_cast<int>(std::lround(l.coords[0].col * 2)) + l.coords[0].row) % 2);
            EXPECT_TRUE(cells.insert({twice, c.row}).second) << "two positions share a cell";
            if (i > 0) {  // numbered row by row, left to right
                const GridCoord& p = l.coords[i - 1];
                EXPECT_TRUE(c.row > p.row || (c.row == p.row && c.col > p.col)) << "numbering at " << i + 1;
            }
            minCol = std::min(minCol, c.col), maxCol = std::max(maxCol, c.col);
            minRow = std::min(minRow, c.row), maxRow = std::max(maxRow, c.row);
        }
        EXPECT_EQ(minCol, 1);
        EXPECT_EQ(minRow, 1);
        // The width is the greatest column reached, not a count of holes: rectangle12_3333 has
        // three holes in each row, but its shifted rows end at 3.5.
        EXPECT_EQ(l.cols, maxCol);
        EXPECT_EQ(l.rows, maxRow);
    }
}

TEST(BoardLayouts, EveryJumpIsStraightAndListedBothWays) {
    for (const BoardLayout& l : BoardLayouts::all()) {
        SCOPED_TRACE(l.key);
        // Sorted order alone would let equal neighbours through, so the set below is compared in
        // size to catch repeats.
        EXPECT_TRUE(std::is_sorted(l.validMoves.begin(), l.validMoves.end()));
        std::set<Move> all(l.validMoves.begin(), l.validMoves.end());
        EXPECT_EQ(all.size(), l.validMoves.size()) << "duplicate jump";
        for (const Move& m : l.validMoves) {
            const GridCoord &f = l.coord(m.from), &o = l.coord(m.over), &t = l.coord(m.to);
            // The middle position is the average of the two ends. Comparing doubled values avoids
            // a division: for 1-3-6 in xhourglass10, 2 * 2 equals 1.5 + 2.5.
            EXPECT_EQ(o.col * 2, f.col + t.col);
            EXPECT_EQ(o.row * 2, f.row + t.row);
            // Neighbours: one column along a row, or half a column and one row.
            const double dc = std::abs(o.col - f.col);
            const int dr = std::abs(o.row - f.row);
            EXPECT_TRUE((dr == 0 && dc == 1) || (dr == 1 && dc == 0.5));
            // A jump played backwards swaps its ends and keeps the middle, so 1-3-6 needs 6-3-1.
            EXPECT_TRUE(all.count({m.to, m.over, m.from})) << "no reverse of " << m.from << '-' << m.over << '-' << m.to;
        }
    }
}

TEST(BoardLayouts, NeighboursWithoutAJumpShareNoTriple) {
    const BoardLayout* l = BoardLayouts::byKey("xhourglass10");
    ASSERT_NE(l, nullptr);
    // Positions 1 at (1.5, 1) and 2 at (1, 2) touch, but the line through them would continue to
    // (0.5, 3) or (2, 0), where the board has no hole. No jump may therefore contain both.
    for (const Move& m : l->validMoves) {
        const std::set<int> p{m.from, m.over, m.to};
        EXPECT_FALSE(p.count(1) && p.count(2)) << m.from << '-' << m.over << '-' << m.to;
    }
}

TEST(BoardLayouts, NamesFollowTheHouseStyle) {
    for (const BoardLayout& l : BoardLayouts::all()) {
        SCOPED_TRACE(l.key);
        const std::string n = std::to_string(l.n);
        // The only lower-case letter allowed is the x of sizes such as R3x4. The cast matters
        // because islower is undefined for negative char values.
        for (char ch : l.name) EXPECT_FALSE(std::islower(static_cast<unsigned char>(ch)) && ch != 'x');
        // The hole count stands between a space and an opening bracket, as in "RECTANGLE 12
        // (R3x4)".
        EXPECT_NE(l.name.find(" " + n + " ("), std::string::npos);
        EXPECT_EQ(l.name.back(), ')');
        EXPECT_FALSE(l.shortname.empty());
        // Compares the tail of the short name with the count, as in "RECT 12". A name shorter than
        // the count would make substr throw.
        EXPECT_EQ(l.shortname.substr(l.shortname.size() - n.size()), n);
        // Key: a shape word, the number of positions, optionally "_" and the
        // number of positions in each row.
        size_t digits = l.key.find_first_of("0123456789");
        ASSERT_NE(digits, std::string::npos);
        const size_t underscore = l.key.find('_');
        // In triangle12_2343 the digits begin at index 8 and the underscore is at 10, so two
        // characters, "12", are taken. Without an underscore the rest of the key is used.
        EXPECT_EQ(l.key.substr(digits, underscore == std::string::npos ? std::string::npos : underscore - digits), n);
        if (underscore != std::string::npos) {
            // Built by counting the holes row by row: modrect14_3434 gives 3, 4, 3 and 4. The
            // suffix is optional, so keys without one skip this check.
            std::string perRow;
            for (int r = 1; r <= l.rows; ++r)
                perRow += std::to_string(std::count_if(l.coords.begin(), l.coords.end(), [r](const GridCoord& c) { return c.row == r; }));
            EXPECT_EQ(l.key.substr(underscore + 1), perRow);
        }
    }
}

TEST(BoardLayouts, CatalogueJsonCarriesEveryField) {
    const auto list = nlohmann::json::parse(catalogueJson());
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(static_cast<int>(list.size()), BoardLayouts::count());
    for (const auto& item : list) {
        // Items are matched to records by key, and the seq check below then ties each one to its
        // place.
        const BoardLayout* l = BoardLayouts::byKey(item.at("key").get<std::string>());
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(item.at("seq"), l->seq);
        EXPECT_EQ(item.at("n"), l->n);
        EXPECT_EQ(item.at("name"), l->name);
        EXPECT_EQ(item.at("shortname"), l->shortname);
        EXPECT_EQ(item.at("cols").get<double>(), l->cols);
        EXPECT_EQ(item.at("rows"), l->rows);
        // Sizes are asserted first, so the loop cannot index past the end of the JSON array.
        ASSERT_EQ(item.at("coords").size(), l->coords.size());
        for (size_t i = 0; i < l->coords.size(); ++i) {
            EXPECT_EQ(item["coords"][i][0].get<double>(), l->coords[i].col);
            EXPECT_EQ(item["coords"][i][1].get<int>(), l->coords[i].row);
        }
        ASSERT_EQ(item.at("validMoves").size(), l->validMoves.size());
        for (size_t i = 0; i < l->validMoves.size(); ++i) {
            const Move& m = l->validMoves[i];
            // A jump is written as an array of three numbers in the order from, over, to.
            EXPECT_EQ(item["validMoves"][i], nlohmann::json({m.from, m.over, m.to}));
        }
    }
    // Whole columns stay integers in the text, half columns are decimals.
    EXPECT_EQ(list[0]["coords"][0], nlohmann::json({1.5, 1}));
    // Compared as text because the JSON library treats 1 and 1.0 as equal, so a value comparison
    // would not notice a whole column written as a decimal.
    EXPECT_EQ(list[0]["coords"][1].dump(), "[1,2]");
}
