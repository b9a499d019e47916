/*
 * Converts between "YYYY-MM-DD" text, the year, month and day fields, and a count of days from
 * 1970-01-01. Date arithmetic goes through that count: dayNumber produces it, weekday reads it,
 * and fromDayNumber turns it back into fields. Only parse checks that a date exists; the
 * conversions and text() take the fields as they stand.
 */
#include "core/CalendarDate.h"

#include <charconv>
#include <cstdio>

namespace {

// Days from 1970-01-01 to a civil date, and back: the proleptic Gregorian
// calendar in 400-year eras of 146097 days.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years start in March here, so the leap day falls at the end. 1970-01-01 becomes day 306 of
    // year 1969 and gives 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

bool digitsAt(std::string_view s, std::size_t from, std::size_t count, int& out) {
    const char* first = s.data() + from;
    auto [p, ec] = std::from_chars(first, first + count, out);
    // from_chars accepts a minus sign and stops early at a letter, so the first character must be
    // a digit and all the characters must be used.
    return ec == std::errc() && p == first + count && (count == 0 || (*first >= '0' && *first <= '9'));
}

}  // namespace

bool CalendarDate::isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int CalendarDate::daysInMonth(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

std::optional<CalendarDate> CalendarDate::parse(std::string_view s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    CalendarDate d;
    if (!digitsAt(s, 0, 4, d.year) || !digitsAt(s, 5, 2, d.month) || !digitsAt(s, 8, 2, d.day)) return std::nullopt;
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > daysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

CalendarDate CalendarDate::fromDayNumber(long long z) {
    z += 719468;
    // Division truncates toward zero; the shift rounds negative counts down and keeps doe within 0
    // to 146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections keep the last day of a cycle in its year: doe 146096 gives 145999 / 365 =
    // 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const long long y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

long long CalendarDate::dayNumber() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

int CalendarDate::weekday() const {
    // 1970-01-01 was a Thursday (3 counting from Monday as 0).
    const long long w = (dayNumber() + 3) % 7;
    // Day -4 leaves the remainder -1, which becomes 6, a Sunday.
    return static_cast<int>(w < 0 ? w + 7 : w);
}

std::string CalendarDate::text() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}
