#pragma once
// Par for every starting hole of every board: the fewest moves down to one
// peg (a chain of jumps by one peg is one move) and one line of jumps that
// does it. The table is made by the tool make_par and shipped as
// "par.json" among the assets; it is read on first use.
#include <optional>
#include <string>
#include <vector>

#include "game/Move.h"

class ParTable {
public:
    static constexpr const char* FILE = "par.json";

    // Par of the board `key` started with `startHole` empty; nullopt when the
    // table has none.
    static std::optional<int> par(const std::string& key, int startHole);
    // The jumps of one line that plays to par; empty when there is none.
    static std::vector<Move> line(const std::string& key, int startHole);

    // Reads a line as the table writes it: "from-to" jumps separated by
    // blanks, each one a jump of the board. Empty when any jump is not.
    static std::vector<Move> parseLine(const std::string& key, const std::string& text);
};
