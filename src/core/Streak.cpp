/*
 * Keeps a map from date text to the fewest pegs left that day and derives runs of solved days from
 * it. Finished games come in through record(), which updates the map, then the longest run, and
 * then drops old days. The keys sort like dates, so the last one is the latest day and a range
 * erase from the front cuts off the oldest. toJson() and fromJson() carry the same two fields to
 * and from storage.
 */
#include "core/Streak.h"

#include <algorithm>
#include <cmath>

bool Streak::record(const CalendarDate& day, int pegsLeft) {
    if (pegsLeft < 1) return false;
    if (std::optional<CalendarDate> latest = latestDay(); latest && day < *latest) return false;
    const std::string key = day.text();
    auto it = days.find(key);
    // An equal result changes nothing either: with 2 pegs kept, another 2 returns false, while 1
    // replaces it.
    if (it != days.end() && it->second <= pegsLeft) return false;
    days[key] = pegsLeft;
    // Measured before pruning, while the days about to go still count towards the run.
    longest = std::max(longest, longestRun());
    prune();
    return true;
}

std::optional<int> Streak::pegsOn(const CalendarDate& day) const {
    auto it = days.find(day.text());
    if (it == days.end()) return std::nullopt;
    return it->second;
}

std::optional<CalendarDate> Streak::latestDay() const {
    // Keys are "YYYY-MM-DD": their order is the calendar's.
    if (days.empty()) return std::nullopt;
    return CalendarDate::parse(days.rbegin()->first);
}

int Streak::runEndingAt(const CalendarDate& day) const {
    int run = 0;
    for (CalendarDate d = day; solvedOn(d); d = d.plusDays(-1)) ++run;
    return run;
}

int Streak::current(const CalendarDate& today) const {
    CalendarDate anchor = today;
    if (std::optional<CalendarDate> latest = latestDay(); latest && *latest > anchor) anchor = *latest;
    if (solvedOn(anchor)) return runEndingAt(anchor);
    // With 1 peg on the 1st, 2nd and 3rd, the answer on the 4th is 3, whether the 4th is unplayed
    // or was left with 2 pegs.
    return runEndingAt(anchor.plusDays(-1));
}

int Streak::longestRun() const {
    int best = 0, run = 0;
    long long previous = 0;
    for (const auto& [key, pegs] : days) {
        std::optional<CalendarDate> d = CalendarDate::parse(key);
        if (!d || pegs != 1) {
            run = 0;
            continue;
        }
        const long long n = d->dayNumber();
        // previous has a meaning only while run is above 0. A gap in the dates starts again at 1.
        run = run > 0 && n == previous + 1 ? run + 1 : 1;
        previous = n;
        best = std::max(best, run);
    }
    return best;
}

int Streak::longestStreak() const { return std::max(longest, longestRun()); }

void Streak::prune() {
    std::optional<CalendarDate> latest = latestDay();
    if (!latest) return;
    // The day exactly KEEP_DAYS before the latest one stays, since lower_bound stops at it.
    const std::string oldest = latest->plusDays(-KEEP_DAYS).text();
    days.erase(days.begin(), days.lower_bound(oldest));
}

nlohmann::ordered_json Streak::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    nlohmann::ordered_json d = nlohmann::ordered_json::object();
    for (const auto& [key, pegs] : days) d[key] = pegs;
    j["days"] = std::move(d);
    j["longest"] = longest;
    return j;
}

Streak Streak::fromJson(const nlohmann::json* stored) {
    Streak s;
    if (!stored || !stored->is_object()) return s;
    if (auto it = stored->find("days"); it != stored->end() && it->is_object()) {
        for (const auto& [key, value] : it->items()) {
            std::optional<CalendarDate> day = CalendarDate::parse(key);
            if (!day || !value.is_number()) continue;
            const double pegs = value.get<double>();
            // No board has more than a few dozen holes.
            if (!std::isfinite(pegs) || pegs < 1 || pegs > 1000) continue;
            s.days[day->text()] = static_cast<int>(pegs);
        }
    }
    if (auto it = stored->find("longest"); it != stored->end() && it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v)) s.longest = static_cast<int>(std::clamp(v, 0.0, 100000.0));
    }
    s.prune();
    // A stored value below the longest run in the kept days is raised to that run.
    s.longest = std::max(s.longest, s.longestRun());
    return s;
}
