#pragma once
// Today's board over the days: the fewest pegs left on each day's board, kept
// for about a year, and from it the streak of days in a row solved to one
// peg. A day that is not over yet does not end a streak; a day missed does.
//
// Only the clock's date is used. When the clock goes back, days already kept
// stay as they are: a result on a date before the latest kept day changes
// nothing, and a day is never counted twice.
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/CalendarDate.h"

struct Streak {
    // Days kept before the latest one; older ones go (the longest streak stays).
    static constexpr int KEEP_DAYS = 400;

    std::map<std::string, int> days;  // "YYYY-MM-DD": fewest pegs left that day
    int longest = 0;                  // the longest streak so far, older days included

    // A finished game of the day's board on `day`. False when nothing changed
    // (more pegs than already kept, a date before the latest day kept, fewer
    // than one peg).
    bool record(const CalendarDate& day, int pegsLeft);
    // Days solved in a row up to today, or up to yesterday while today is
    // not solved yet. A clock behind the latest kept day counts from that day.
    int current(const CalendarDate& today) const;
    int longestStreak() const;
    std::optional<int> pegsOn(const CalendarDate& day) const;
    bool solvedOn(const CalendarDate& day) const { return pegsOn(day) == 1; }
    std::optional<CalendarDate> latestDay() const;

    bool operator==(const Streak&) const = default;

    nlohmann::ordered_json toJson() const;
    // The stored record: days that are no date or hold no count of pegs are
    // dropped, and so are days beyond the kept span; a wrong type reads as
    // nothing kept.
    static Streak fromJson(const nlohmann::json* stored);

private:
    int runEndingAt(const CalendarDate& day) const;
    int longestRun() const;
    void prune();
};
