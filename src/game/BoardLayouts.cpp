/*
 * Holds the table of boards as short texts and turns it into finished layout records. The first
 * call to any lookup builds the catalogue: each table row is parsed into columns per row, passed
 * to makeBoardLayout, then numbered and indexed by key. Later calls read that one constant object,
 * so the pointers and references handed out stay good until the program ends. The JSON export
 * walks the same records in the same order.
 */
#include "game/BoardLayouts.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace {

// One table row, made only of pointers to string literals so that the table can be constexpr. The
// place of a row in the table becomes its seq, so inserting or moving a row renumbers the boards
// after it.
struct Entry {
    // Must be unique and is matched exactly by byKey. The digits in it are never parsed: the
    // number of positions comes from rows.
    const char* key;
    const char* name;
    const char* shortname;
    // The columns of each row, top row first: rows are parted by "/",
    // columns by spaces, each a whole or a half column ("2.5").
    const char* rows;
};

// Roughly from easy to hard. Every board can be played down to one peg from
// every starting hole (checked by the solver tests). Plain text rather than
// nested vectors: their initialisers cost far more code than the text.
constexpr Entry kEntries[] = {
    {"xhourglass10", "EXTENDED HOURGLASS 10 (G3/2+)", "EX HRGLS 10",
     "1.5 / 1 2 3 / 1.5 2.5 / 1 2 3 / 2.5"},
    {"triangle12_2343", "TRUNCATED TRIANGLE 12 (T5-)", "TR TRI 12",
     "2 3 / 1.5 2.5 3.5 / 1 2 3 4 / 1.5 2.5 3.5"},
    {"rectangle12_3333", "RECTANGLE 12 (R3x4)", "RECT 12",
     "1 2 3 / 1.5 2.5 3.5 / 1 2 3 / 1.5 2.5 3.5"},
    {"modrect14_3434", "MODIFIED RECTANGLE 14 (R3/4x4)", "MOD RECT 14",
     "1.5 2.5 3.5 / 1 2 3 4 / 1.5 2.5 3.5 / 1 2 3 4"},
    {"cross10_1252", "CROSS 10 (X5/2)", "CROSS 10",
     "3 / 2.5 3.5 / 1 2 3 4 5 / 2.5 3.5"},
    {"hourglass12_4323", "TRUNCATED HOURGLASS 12 (G4/2-)", "TR HRGLS 12",
     "1 2 3 4 / 1.5 2.5 3.5 / 2 3 / 1.5 2.5 3.5"},
    {"kite12_1452", "KITE 12 (K5/2)", "KITE 12",
     "3 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 2.5 3.5"},
    {"diamond15_123432", "TRUNCATED DIAMOND 15 (D4-)", "TR DMND 15",
     "2.5 / 2 3 / 1.5 2.5 3.5 / 1 2 3 4 / 1.5 2.5 3.5 / 2 3"},
    {"rectangle16_4444", "RECTANGLE 16 (R4x4)", "RECT 16",
     "1 2 3 4 / 1.5 2.5 3.5 4.5 / 1 2 3 4 / 1.5 2.5 3.5 4.5"},
    {"xhexagon14_1454", "EXTENDED HEXAGON 14 (H4/5+)", "EX HEX 14",
     "3 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 1.5 2.5 3.5 4.5"},
    {"cross13_12523", "CROSS 13 (X5/3)", "CROSS 13",
     "3 / 2.5 3.5 / 1 2 3 4 5 / 2.5 3.5 / 2 3 4"},
    {"cross14_2525", "DOUBLE CROSS 14 (X5x2)", "DBL CROSS 14",
     "2.5 3.5 / 1 2 3 4 5 / 2.5 3.5 / 1 2 3 4 5"},
    {"triangle15_12345", "TRIANGLE 15 (T5)", "TRIANGLE 15",
     "3 / 2.5 3.5 / 2 3 4 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5"},
    {"cross16_23632", "CROSS 16 (X6/3)", "CROSS 16",
     "3 4 / 2.5 3.5 4.5 / 1 2 3 4 5 6 / 2.5 3.5 4.5 / 3 4"},
    {"xtrapezoid16_23452", "EXTENDED TRAPEZOID 16 (Z2/5+)", "EX TRAP 16",
     "2.5 3.5 / 2 3 4 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 2.5 3.5"},
    {"rectangle15_33333", "RECTANGLE 15 (R3x5)", "RECT 15",
     "1 2 3 / 1.5 2.5 3.5 / 1 2 3 / 1.5 2.5 3.5 / 1 2 3"},
    {"star18_1236321", "STAR 18 (S6/3)", "STAR 18",
     "3.5 / 3 4 / 2.5 3.5 4.5 / 1 2 3 4 5 6 / 2.5 3.5 4.5 / 3 4 / 3.5"},
    {"trapezoid18_3456", "TRAPEZOID 18 (Z3/6)", "TRAP 18",
     "2.5 3.5 4.5 / 2 3 4 5 / 1.5 2.5 3.5 4.5 5.5 / 1 2 3 4 5 6"},
    {"modrect18_4545", "MODIFIED RECTANGLE 18 (R4/5x4)", "MOD RECT 18",
     "1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5"},
    {"triangle18_23454", "TRUNCATED TRIANGLE 18 (T6-)", "TR TRI 18",
     "2.5 3.5 / 2 3 4 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 1.5 2.5 3.5 4.5"},
    {"hexagon18_4554", "HEXAGON 18 (H4/5)", "HEXAGON 18",
     "1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 1.5 2.5 3.5 4.5 5.5 / 2 3 4 5"},
    {"xhexagon17_14543", "EXTENDED HEXAGON 17 (H3/5+)", "EX HEX 17",
     "3 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 1.5 2.5 3.5 4.5 / 2 3 4"},
    {"modrect17_34343", "MODIFIED RECTANGLE 17 (R3/4x5)", "MOD RECT 17",
     "1.5 2.5 3.5 / 1 2 3 4 / 1.5 2.5 3.5 / 1 2 3 4 / 1.5 2.5 3.5"},
    {"hexagon18_34443", "LONG HEXAGON 18 (H3/4L)", "LONG HEX 18",
     "1.5 2.5 3.5 / 1 2 3 4 / 1.5 2.5 3.5 4.5 / 2 3 4 5 / 2.5 3.5 4.5"},
    {"rectangle18_333333", "RECTANGLE 18 (R3x6)", "RECT 18",
     "1 2 3 / 1.5 2.5 3.5 / 1 2 3 / 1.5 2.5 3.5 / 1 2 3 / 1.5 2.5 3.5"},
    {"rectangle20_5555", "RECTANGLE 20 (R5x4)", "RECT 20",
     "1 2 3 4 5 / 1.5 2.5 3.5 4.5 5.5 / 1 2 3 4 5 / 1.5 2.5 3.5 4.5 5.5"},
    {"xhexagon20_25652", "EXTENDED HEXAGON 20 (H5/6+)", "EX HEX 20",
     "3 4 / 1.5 2.5 3.5 4.5 5.5 / 1 2 3 4 5 6 / 1.5 2.5 3.5 4.5 5.5 / 3 4"},
    {"xhourglass20_43634", "EXTENDED HOURGLASS 20 (G4/3+)", "EX HRGLS 20",
     "2 3 4 5 / 2.5 3.5 4.5 / 1 2 3 4 5 6 / 2.5 3.5 4.5 / 2 3 4 5"},
    {"triangle21_123456", "TRIANGLE 21 (T6)", "TRIANGLE 21",
     "3.5 / 3 4 / 2.5 3.5 4.5 / 2 3 4 5 / 1.5 2.5 3.5 4.5 5.5 / 1 2 3 4 5 6"},
    {"hexagon21_234543", "HEXAGON 21 (H2/5)", "HEXAGON 21",
     "2.5 3.5 / 2 3 4 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 1.5 2.5 3.5 4.5 / 2 3 4"},
    {"hourglass21_54345", "HOURGLASS 21 (G5/3)", "HOURGLASS 21",
     "1 2 3 4 5 / 1.5 2.5 3.5 4.5 / 2 3 4 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5"},
    {"cross21_36363", "DOUBLE CROSS 21 (X6x2)", "DBL CROSS 21",
     "2.5 3.5 4.5 / 1 2 3 4 5 6 / 2.5 3.5 4.5 / 1 2 3 4 5 6 / 2.5 3.5 4.5"},
    {"rectangle21_3333333", "RECTANGLE 21 (R3x7)", "RECT 21",
     "1 2 3 / 1.5 2.5 3.5 / 1 2 3 / 1.5 2.5 3.5 / 1 2 3 / 1.5 2.5 3.5 / 1 2 3"},
    {"modrect22_5656", "MODIFIED RECTANGLE 22 (R5/6x4)", "MOD RECT 22",
     "1.5 2.5 3.5 4.5 5.5 / 1 2 3 4 5 6 / 1.5 2.5 3.5 4.5 5.5 / 1 2 3 4 5 6"},
    {"star22_1436341", "STAR 22 (S6/4)", "STAR 22",
     "3.5 / 2 3 4 5 / 2.5 3.5 4.5 / 1 2 3 4 5 6 / 2.5 3.5 4.5 / 2 3 4 5 / 3.5"},
    {"hexagon24_45654", "HEXAGON 24 (H4/6)", "HEXAGON 24",
     "2 3 4 5 / 1.5 2.5 3.5 4.5 5.5 / 1 2 3 4 5 6 / 1.5 2.5 3.5 4.5 5.5 / 2 3 4 5"},
    {"rectangle24_6666", "RECTANGLE 24 (R6x4)", "RECT 24",
     "1 2 3 4 5 6 / 1.5 2.5 3.5 4.5 5.5 6.5 / 1 2 3 4 5 6 / 1.5 2.5 3.5 4.5 5.5 6.5"},
    {"cross24_27672", "CROSS 24 (X7/2)", "CROSS 24",
     "3.5 4.5 / 1 2 3 4 5 6 7 / 1.5 2.5 3.5 4.5 5.5 6.5 / 1 2 3 4 5 6 7 / 3.5 4.5"},
    {"triangle25_234565", "TRUNCATED TRIANGLE 25 (T7-)", "TR TRI 25",
     "3 4 / 2.5 3.5 4.5 / 2 3 4 5 / 1.5 2.5 3.5 4.5 5.5 / 1 2 3 4 5 6 / 1.5 2.5 3.5 4.5 5.5"},
    {"xhourglass25_2543452", "EXTENDED HOURGLASS 25 (G5/3+)", "EX HRGLS 25",
     "2.5 3.5 / 1 2 3 4 5 / 1.5 2.5 3.5 4.5 / 2 3 4 / 1.5 2.5 3.5 4.5 / 1 2 3 4 5 / 2.5 3.5"},
};

// "1.5 / 1 2 3" -> {{1.5}, {1, 2, 3}}.
std::vector<std::vector<double>> columns(const char* text) {
    // Starts with one empty row, so the first number has a row to go into before any "/" is met.
    std::vector<std::vector<double>> rows(1);
    // Each branch moves p forward or throws, so the loop ends at the terminating null.
    for (const char* p = text; *p;) {
        if (*p == ' ') {
            ++p;
        } else if (*p == '/') {
            // A "/" opens the next row at once, so a text ending in "/" would yield an empty last
            // row.
            rows.emplace_back();
            ++p;
        } else {
            // Any other character stops the build of the catalogue. The exception leaves through
            // whichever lookup came first, and the next lookup tries the build again.
            if (*p < '0' || *p > '9') throw std::logic_error(std::string("board rows: bad text ") + text);
            double col = 0;
            while (*p >= '0' && *p <= '9') col = col * 10 + (*p++ - '0');
            // Only ".5" is taken as a fraction. With "2.25" the 2 is stored, p stays on the dot,
            // and the next round throws. p[1] is read only after a dot was seen, so it is at worst
            // the terminating null.
            if (p[0] == '.' && p[1] == '5') {
                // A half is exact in binary, so 2.5 here equals 2.5 anywhere else and columns can
                // be compared without a tolerance.
                col += 0.5;
                p += 2;
            }
            rows.back().push_back(col);
        }
    }
    return rows;
}

// The map points into the vector beside it, so layouts must not grow or be reordered once byKey is
// filled, and a copied Catalogue would still point into its source.
struct Catalogue {
    std::vector<BoardLayout> layouts;
    std::unordered_map<std::string, const BoardLayout*> byKey;

    Catalogue() {
        for (const Entry& e : kEntries) layouts.push_back(makeBoardLayout(e.key, e.name, e.shortname, columns(e.rows)));
        // A second loop on purpose: push_back may move the records to new storage, so their
        // addresses are taken only after the last one is in.
        for (size_t i = 0; i < layouts.size(); ++i) {
            layouts[i].seq = static_cast<int>(i) + 1;
            // emplace keeps the first record for a repeated key; a later one would be reachable by
            // place but not by key.
            byKey.emplace(layouts[i].key, &layouts[i]);
        }
    }
};

const Catalogue& catalogue() {
    // Built when first reached and only once, even with several threads calling, so the order in
    // which other static objects start up does not matter.
    static const Catalogue c;
    return c;
}

// Whole columns are written as integers, half columns as decimals.
nlohmann::ordered_json columnJson(double col) {
    // As a double, column 3 would be written as 3.0; the cast gives 3, while 2.5 fails the test
    // and stays a decimal.
    if (col == std::floor(col)) return static_cast<int>(col);
    return col;
}

}  // namespace

int BoardLayouts::count() { return static_cast<int>(catalogue().layouts.size()); }

const BoardLayout* BoardLayouts::at(int i) {
    // Checked before the cast below, where 0 or a negative place would wrap to a huge index.
    if (i < 1 || i > count()) return nullptr;
    return &catalogue().layouts[static_cast<size_t>(i - 1)];
}

const BoardLayout* BoardLayouts::byKey(const std::string& key) {
    const auto& map = catalogue().byKey;
    auto it = map.find(key);
    // The same record that at() gives for its seq: "triangle15_12345" is the 13th table row, so
    // this is the address at(13) returns.
    return it == map.end() ? nullptr : it->second;
}

const std::vector<BoardLayout>& BoardLayouts::all() { return catalogue().layouts; }

std::string catalogueJson() {
    // The ordered variant keeps members in the order they are added; the plain json type would
    // sort them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const BoardLayout& l : BoardLayouts::all()) {
        nlohmann::ordered_json coords = nlohmann::ordered_json::array(), moves = nlohmann::ordered_json::array();
        // Each position becomes a [col, row] pair in numbering order. For "3 / 2.5 3.5" the list
        // begins [3,1], [2.5,2], [3.5,2].
        for (const GridCoord& c : l.coords) coords.push_back({columnJson(c.col), c.row});
        for (const Move& m : l.validMoves) moves.push_back({m.from, m.over, m.to});
        // A braced list whose items are all pairs starting with a string becomes an object; the
        // number lists above become arrays.
        list.push_back({{"key", l.key},
                        {"seq", l.seq},
                        {"n", l.n},
                        {"name", l.name},
                        {"shortname", l.shortname},
                        {"coords", coords},
                        {"validMoves", moves},
                        {"cols", columnJson(l.cols)},
                        {"rows", l.rows}});
    }
    // Without an indent argument the text comes out compact, on one line.
    return list.dump();
}
