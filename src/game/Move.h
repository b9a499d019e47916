#pragma once
// One jump as a value: the peg at `from` jumps over the peg at `over` into the
// empty position `to`. Positions are numbered from 1.
#include <compare>

struct Move {
    int from = 0;
    int over = 0;
    int to = 0;

    friend auto operator<=>(const Move&, const Move&) = default;
    friend bool operator==(const Move&, const Move&) = default;
};
