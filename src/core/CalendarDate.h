#pragma once
// A day of the calendar, as the device's clock names it: year, month and
// day, written "YYYY-MM-DD". Days are counted from 1970-01-01 so that two
// dates can be compared, subtracted and stepped without a time zone.
#include <optional>
#include <string>
#include <string_view>

struct CalendarDate {
    int year = 1970, month = 1, day = 1;

    // "YYYY-MM-DD" with a day that the month has (leap years included), a
    // year 1 to 9999; nothing for any other text.
    static std::optional<CalendarDate> parse(std::string_view text);
    // The day `days` days after 1970-01-01 (negative: before it).
    static CalendarDate fromDayNumber(long long days);
    static bool isLeapYear(int year);
    static int daysInMonth(int year, int month);

    std::string text() const;          // "2027-02-01"
    long long dayNumber() const;       // days since 1970-01-01
    int weekday() const;               // 0 Monday .. 6 Sunday
    bool isWeekend() const { return weekday() >= 5; }
    CalendarDate plusDays(long long n) const { return fromDayNumber(dayNumber() + n); }

    auto operator<=>(const CalendarDate&) const = default;
};
