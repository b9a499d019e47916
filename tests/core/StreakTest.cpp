// The streak of days solved over sequences of dates: days in a row, a gap,
// the same day twice, the clock going back; and its stored form.
#include "core/Streak.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The result of parse is dereferenced without a check, so the text must be a real calendar date.
CalendarDate day(const char* text) { return *CalendarDate::parse(text); }

struct Play {
    const char* date;
    // A result of 1 counts as solved; a higher number is a day played but not solved.
    int pegs;
};

TEST(Streak, ATableOfDateSequences) {
    struct Case {
        const char* what;
        std::vector<Play> plays;
        const char* today;
        // The current streak depends on the day asked about, while the longest does not: three
        // solved days up to January 3 still give 3 on the 4th, but 0 and 3 on the 5th.
        int current, longest;
        std::size_t daysKept;
    } cases[] = {
        {"nothing played", {}, "2027-01-05", 0, 0, 0},
        {"three days in a row", {{"2027-01-01", 1}, {"2027-01-02", 1}, {"2027-01-03", 1}}, "2027-01-03", 3, 3, 3},
        {"today not played yet: the streak stands",
         {{"2027-01-01", 1}, {"2027-01-02", 1}, {"2027-01-03", 1}}, "2027-01-04", 3, 3, 3},
        {"a day missed ends it", {{"2027-01-01", 1}, {"2027-01-02", 1}, {"2027-01-03", 1}}, "2027-01-05", 0, 3, 3},
        {"a gap, then a new streak",
         {{"2027-01-01", 1}, {"2027-01-02", 1}, {"2027-01-04", 1}}, "2027-01-04", 1, 2, 3},
        {"a day played but not solved ends it",
         {{"2027-01-01", 1}, {"2027-01-02", 3}, {"2027-01-03", 1}}, "2027-01-03", 1, 1, 3},
        {"not solved today yet, solved yesterday", {{"2027-01-01", 1}, {"2027-01-02", 2}}, "2027-01-02", 1, 1, 2},
        {"the same day twice counts once, the better result kept",
         {{"2027-01-01", 1}, {"2027-01-02", 4}, {"2027-01-02", 1}, {"2027-01-02", 1}, {"2027-01-02", 5}},
         "2027-01-02", 2, 2, 2},
        {"the clock goes back: nothing breaks and nothing is added",
         {{"2027-01-01", 1}, {"2027-01-02", 1}, {"2027-01-03", 1}, {"2026-12-31", 1}, {"2027-01-02", 1}},
         "2026-12-31", 3, 3, 3},
        {"over a month end and a leap day",
         {{"2028-02-28", 1}, {"2028-02-29", 1}, {"2028-03-01", 1}}, "2028-03-01", 3, 3, 3},
        {"over a year end", {{"2027-12-31", 1}, {"2028-01-01", 1}}, "2028-01-02", 2, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Streak s;
        // Plays are recorded in the listed order, which matters: in the clock case December 31
        // arrives after January 3 and is ignored.
        for (const Play& p : c.plays) s.record(day(p.date), p.pegs);
        EXPECT_EQ(s.current(day(c.today)), c.current);
        EXPECT_EQ(s.longestStreak(), c.longest);
        EXPECT_EQ(s.days.size(), c.daysKept);
    }
}

TEST(Streak, RecordSaysWhetherItChangedAnything) {
    Streak s;
    EXPECT_TRUE(s.record(day("2027-01-02"), 3));
    EXPECT_FALSE(s.record(day("2027-01-02"), 3)) << "no better";
    // Fewer pegs are better, so 1 replaces the stored 3.
    EXPECT_TRUE(s.record(day("2027-01-02"), 1));
    EXPECT_FALSE(s.record(day("2027-01-01"), 1)) << "a day before the latest kept";
    EXPECT_FALSE(s.record(day("2027-01-03"), 0)) << "no game ends with no peg";
    EXPECT_EQ(s.pegsOn(day("2027-01-02")), 1);
    EXPECT_EQ(s.pegsOn(day("2027-01-01")), std::nullopt);
}

TEST(Streak, OldDaysGoButTheLongestStreakStays) {
    Streak s;
    CalendarDate d{2025, 1, 1};
    // Records January 1 to 10 and leaves d on January 11, the first day not recorded.
    for (int i = 0; i < 10; ++i, d = d.plusDays(1)) s.record(d, 1);
    // A day this far ahead pushes all ten earlier days out of the kept range.
    s.record(d.plusDays(Streak::KEEP_DAYS + 5), 1);
    EXPECT_EQ(s.days.size(), 1u);
    // The ten days are gone from the map, so this value has to be held apart from them.
    EXPECT_EQ(s.longestStreak(), 10);
    EXPECT_EQ(s.current(d.plusDays(Streak::KEEP_DAYS + 5)), 1);
}

TEST(Streak, StoredFormAndDamagedEntries) {
    Streak s;
    s.record(day("2027-01-01"), 1);
    s.record(day("2027-01-02"), 2);
    // Going through text and back checks the form that is actually stored, not just the object in
    // memory.
    const nlohmann::json j = nlohmann::json::parse(s.toJson().dump());
    EXPECT_EQ(j, nlohmann::json::parse(R"({"days":{"2027-01-01":1,"2027-01-02":2},"longest":1})"));
    EXPECT_EQ(Streak::fromJson(&j), s);

    const nlohmann::json damaged = nlohmann::json::parse(
        R"({"days":{"2027-01-01":1,"2027-02-30":1,"yesterday":1,"2027-01-02":"one","2027-01-03":0,
                    "2027-01-04":-3,"2027-01-05":1e300,"2027-01-06":2},"longest":-4})");
    const Streak back = Streak::fromJson(&damaged);
    // Six entries are dropped one by one: an impossible date, a key that is no date, a text value,
    // zero, a negative number and one too large for an int. The good entries around them survive.
    EXPECT_EQ(back.days, (std::map<std::string, int>{{"2027-01-01", 1}, {"2027-01-06", 2}}));
    // The stored -4 is not taken over; the kept days hold one solved day, which gives 1.
    EXPECT_EQ(back.longest, 1);
    const nlohmann::json notAnObject = nlohmann::json::array({1, 2});
    EXPECT_EQ(Streak::fromJson(&notAnObject), Streak{});
    // A null pointer, like a value of the wrong type, gives an empty streak and no exception.
    EXPECT_EQ(Streak::fromJson(nullptr), Streak{});
}

}  // namespace
