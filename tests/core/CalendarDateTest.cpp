// Dates as the device's clock names them: parsing, weekdays and day counts.
#include "core/CalendarDate.h"

#include <gtest/gtest.h>

namespace {

// Checks a date type from three sides: which texts it accepts, how dates map to day numbers and
// weekdays, and how long months are. The first test runs a table of texts through parse and wants
// accepted ones back unchanged from text. The second pins known dates, then walks day by day
// through two centuries.
TEST(CalendarDate, ParsesOnlyRealDaysWrittenInFull) {
    struct Case {
        const char* text;
        bool good;
    } cases[] = {
        {"2027-02-01", true},  {"2028-02-29", true},  {"2000-02-29", true}, {"1999-12-31", true},
        {"2027-02-29", false}, {"1900-02-29", false}, {"2027-13-01", false}, {"2027-00-10", false},
        {"2027-04-31", false}, {"2027-1-01", false},  {"27-01-01", false},  {"2027/01/01", false},
        {"2027-01-0x", false}, {"", false},           {"0000-01-01", false}, {"2027-01-01 ", false},
        {"+027-01-01", false}, {"2027-+1-01", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<CalendarDate> d = CalendarDate::parse(c.text);
        EXPECT_EQ(d.has_value(), c.good);
        if (d) {
            EXPECT_EQ(d->text(), c.text);
        }
    }
}

TEST(CalendarDate, WeekdaysAndDayNumbers) {
    EXPECT_EQ(CalendarDate::parse("1970-01-01")->dayNumber(), 0);
    EXPECT_EQ(CalendarDate::parse("1970-01-01")->weekday(), 3);  // a Thursday
    EXPECT_EQ(CalendarDate::parse("2024-01-01")->weekday(), 0);  // a Monday
    EXPECT_EQ(CalendarDate::parse("2027-01-02")->weekday(), 5);  // a Saturday
    EXPECT_TRUE(CalendarDate::parse("2027-01-03")->isWeekend());
    EXPECT_FALSE(CalendarDate::parse("2027-01-04")->isWeekend());
    EXPECT_EQ(CalendarDate::parse("1969-12-31")->dayNumber(), -1);
    // Weekdays count from Monday as 0, and day 0 is a 3, so day -1 gives -1 + 3 = 2, a Wednesday.
    EXPECT_EQ(CalendarDate::parse("1969-12-31")->weekday(), 2);
    // 2028 is a leap year, so 29 February lies between the two dates.
    EXPECT_EQ(CalendarDate::parse("2028-03-01")->dayNumber() - CalendarDate::parse("2028-02-28")->dayNumber(), 2);
    // Every day from 1900 to 2100 goes to its number and back, one after another.
    long long previous = CalendarDate{1900, 1, 1}.dayNumber() - 1;
    // The span takes in 1900 and 2100, which have no 29 February, and 2000, which has one. ASSERT
    // ends the walk at the first wrong day.
    for (CalendarDate d{1900, 1, 1}; d.year < 2101; d = d.plusDays(1)) {
        ASSERT_EQ(d.dayNumber(), previous + 1) << d.text();
        ASSERT_EQ(CalendarDate::fromDayNumber(d.dayNumber()), d);
        ASSERT_TRUE(CalendarDate::parse(d.text()));
        previous = d.dayNumber();
    }
    EXPECT_EQ(CalendarDate::daysInMonth(2028, 2), 29);
    EXPECT_EQ(CalendarDate::daysInMonth(2027, 2), 28);
    EXPECT_EQ(CalendarDate::daysInMonth(2027, 12), 31);
}

}  // namespace
