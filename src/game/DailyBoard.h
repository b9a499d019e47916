#pragma once
// Today's board: every calendar day names one board of the catalogue and one
// starting hole, worked out from the date alone, so every device shows the
// same puzzle on the same day.
//
// The boards fall into two groups by size: the largest ones are played on
// Saturdays and Sundays, the rest on weekdays. Each group goes round its
// boards in a fixed order, one board a day, and each board goes through its
// own starting holes in a fixed shuffled order, one more each time its turn
// comes. So every board comes round within a few weeks, and a start comes
// back only after all the group's boards have shown every one of theirs at
// least as often: well over a year for every start of the catalogue.
#include <optional>
#include <string>

#include "core/CalendarDate.h"

struct BoardLayout;

struct DailyBoard {
    // The largest boards, by number of holes, that make the weekend group.
    static constexpr int WEEKEND_BOARDS = 13;

    CalendarDate date;
    const BoardLayout* layout = nullptr;  // nullptr only with an empty catalogue
    int hole = 0;                         // the hole left empty at the start

    static DailyBoard forDate(const CalendarDate& date);
    // Today by the running engine's clock (1970-01-01 without an engine).
    static CalendarDate today();
    static DailyBoard forToday() { return forDate(today()); }

    // Fewest moves to one peg from this start, when the par table has it.
    std::optional<int> par() const;
    // The heading of the board list: "TODAY · <board name> · hole n · par p".
    std::string rowText() const;
    // Whether a game of `key` started from `startHole` is this one.
    bool is(const std::string& key, int startHole) const;
};
