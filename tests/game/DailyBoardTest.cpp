// Today's board over whole years: the same on every run, every board of the
// catalogue, never the same start twice within a year, the largest boards
// at the weekend.
#include "game/DailyBoard.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/TestEngine.h"
#include "game/BoardLayouts.h"

namespace {

// Joins board key and hole into one string, such as "cross16_23632 6", so that a start can be a
// set member or a map key and two starts are equal only if both parts are.
std::string startOf(const DailyBoard& d) { return d.layout->key + " " + std::to_string(d.hole); }

TEST(DailyBoard, AYearHasEveryBoardAndNoStartTwice) {
    // 2028 is a leap year and the other two are not, so both lengths of year are walked.
    for (int year : {2027, 2028, 2031}) {
        SCOPED_TRACE(year);
        std::set<std::string> starts, boards;
        int days = 0;
        // The loop ends when plusDays carries the date into the next year, so the day count comes
        // from the calendar arithmetic and is checked below.
        for (CalendarDate d{year, 1, 1}; d.year == year; d = d.plusDays(1), ++days) {
            const DailyBoard daily = DailyBoard::forDate(d);
            ASSERT_NE(daily.layout, nullptr) << d.text();
            ASSERT_GE(daily.hole, 1);
            ASSERT_LE(daily.hole, daily.layout->n);
            // insert reports false in its second member when the start is already in the set,
            // which is how a repeat within the year shows.
            EXPECT_TRUE(starts.insert(startOf(daily)).second) << d.text() << ": " << startOf(daily) << " again";
            boards.insert(daily.layout->key);
            // Worked out from the date alone: asked again, the same answer.
            const DailyBoard again = DailyBoard::forDate(CalendarDate{d.year, d.month, d.day});
            EXPECT_EQ(startOf(again), startOf(daily));
        }
        EXPECT_EQ(days, year == 2028 ? 366 : 365);
        EXPECT_EQ(boards.size(), 40u) << "every board of the catalogue";
    }
}

TEST(DailyBoard, NoStartComesBackWithin366DaysAndEveryStartComesRound) {
    std::map<std::string, long long> lastSeen;
    const CalendarDate first{2024, 1, 1};
    // 366 * 6 is 2196 days, enough for about three rounds of 707 starts.
    for (long long i = 0; i < 366 * 6; ++i) {
        const CalendarDate d = first.plusDays(i);
        const std::string start = startOf(DailyBoard::forDate(d));
        if (auto it = lastSeen.find(start); it != lastSeen.end()) {
            // The gap must exceed 366 days, so a start may return on the 367th day at the
            // earliest, even across a leap year.
            ASSERT_GT(d.dayNumber() - it->second, 366) << start << " on " << d.text();
        }
        // Overwritten on each visit, so the next gap is measured from the latest one and the map
        // holds one entry per distinct start.
        lastSeen[start] = d.dayNumber();
    }
    EXPECT_EQ(lastSeen.size(), 707u) << "all 707 starts of the catalogue within six years";
}

TEST(DailyBoard, WeekendsHaveTheLargerBoards) {
    // Both begin beyond the sizes expected, so the first weekend day and the first weekday replace
    // them.
    int smallestWeekend = 1000, largestWeekday = 0;
    for (CalendarDate d{2027, 1, 1}; d.year == 2027; d = d.plusDays(1)) {
        const int n = DailyBoard::forDate(d).layout->n;
        if (d.isWeekend()) smallestWeekend = std::min(smallestWeekend, n);
        else largestWeekday = std::max(largestWeekday, n);
    }
    // The two bounds meet at 20: a board of 20 holes may fall on either kind of day.
    EXPECT_GE(smallestWeekend, 20);
    EXPECT_LE(largestWeekday, 20);
    EXPECT_GT(smallestWeekend, 18);
}

TEST(DailyBoard, DatesLongAgoAndFarAheadStillNameAStart) {
    // The day before the Unix epoch and the year 1 give day counts far below those of today, where
    // a remainder taken of a negative number could put the hole or board out of range.
    for (const char* text : {"0001-01-01", "1969-12-31", "2023-12-31", "9999-12-31"}) {
        const DailyBoard d = DailyBoard::forDate(*CalendarDate::parse(text));
        ASSERT_NE(d.layout, nullptr) << text;
        EXPECT_GE(d.hole, 1);
        EXPECT_LE(d.hole, d.layout->n);
    }
}

// The row text, and the date of a running engine.
TEST(DailyBoard, RowTextAndTodayFromTheEngine) {
    TestFiles files;
    plat::EngineOptions options = headlessOptions(files, 1);
    // The date is set before the engine is built, so the result does not hang on the clock of the
    // machine.
    options.today = "2027-01-04";
    plat::Engine engine(options);
    EXPECT_EQ(DailyBoard::today().text(), "2027-01-04");
    const DailyBoard d = DailyBoard::forToday();
    // Pinned: a change to the sequence changes every player's day.
    EXPECT_EQ(startOf(d), "cross16_23632 6");
    EXPECT_EQ(d.rowText(), "TODAY \u00b7 CROSS 16 (X6/3) \u00b7 hole 6 \u00b7 par 8");
    // Both the key and the hole must match: the same board with hole 5 is another start.
    EXPECT_TRUE(d.is("cross16_23632", 6));
    EXPECT_FALSE(d.is("cross16_23632", 5));
}

}  // namespace
