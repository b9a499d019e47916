/*
 * Merges three settings records: base is the state that changes are measured from, mine is the
 * copy holding the changes, and current is the record they are laid over. merge() turns all three
 * into JSON, walks the members of mine and lets ruleOf() choose how each is combined. Counts add
 * what mine gained since base, best results keep the better side, and options take mine only where
 * it differs from base. A count below its base, or days emptied since base, is read as a reset,
 * and mine then stands.
 */
#include "core/UserMerge.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string_view>

namespace usermerge {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Every member that is not an option, by name. A new member of the record
// that is not an option gets its line here.
const std::map<std::string_view, Rule>& rules() {
    static const std::map<std::string_view, Rule> table{
        {"launchCount", Rule::Count}, {"playCountPersist", Rule::Count}, {"playCount", Rule::Count},
        {"overCount", Rule::Count},   {"achieves", Rule::Counts},        {"stats", Rule::Stats},
        {"recordedGames", Rule::Recent}, {"daily", Rule::Days},
    };
    return table;
}

long long asCount(const ordered_json& v) { return v.is_number() ? v.get<long long>() : 0; }

ordered_json count(const ordered_json& cur, const ordered_json& base, const ordered_json& mine) {
    // Base 10, mine 13 and current 12 give 12 + 3 = 15. Taking the larger of the two copies would
    // lose 2.
    const long long added = asCount(mine) - asCount(base);
    if (added < 0) return mine;  // reset in this copy
    // Summed as long long and then capped, so that statsRecord() can read the result back as an
    // int.
    const long long sum = asCount(cur) + added;
    return std::min<long long>(sum, std::numeric_limits<int>::max());
}

ordered_json counts(const ordered_json& cur, const ordered_json& base, const ordered_json& mine) {
    if (!mine.is_array()) return cur;
    ordered_json out = ordered_json::array();
    // The length follows mine; an entry that current or base lacks counts as 0.
    for (std::size_t i = 0; i < mine.size(); ++i) {
        const ordered_json none = 0;
        const ordered_json& c = cur.is_array() && i < cur.size() ? cur[i] : none;
        const ordered_json& b = base.is_array() && i < base.size() ? base[i] : none;
        out.push_back(count(c, b, mine[i]));
    }
    return out;
}

// Anything absent or not a number reads as 0, so an empty array stands for a board with nothing
// recorded.
int slot(const ordered_json& record, std::size_t i) {
    return record.is_array() && i < record.size() && record[i].is_number() ? record[i].get<int>() : 0;
}

// One board's statistics: games, best score, its time, best stars, its moves.
ordered_json statsRecord(const ordered_json& cur, const ordered_json& base, const ordered_json& mine) {
    const int games = count(slot(cur, 0), slot(base, 0), slot(mine, 0)).get<int>();
    bool mineChanged = false;
    for (std::size_t i = 1; i < 5; ++i) mineChanged = mineChanged || slot(mine, i) != slot(base, i);
    if (slot(mine, 0) < slot(base, 0)) return mine;  // this copy reset the statistics
    if (!mineChanged) return ordered_json::array({games, slot(cur, 1), slot(cur, 2), slot(cur, 3), slot(cur, 4)});
    // The best of both: the lower score (0 is none); at an equal score the
    // least time and the fewest moves, each on its own.
    auto lower = [](int a, int b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); };
    const int cs = slot(cur, 1), ms = slot(mine, 1);
    // Example, as games, score, ticks, stars, moves: base 3, 3, 700, 1, 42 with mine 4, 2, 500, 3,
    // 44 and current 5, 2, 600, 2, 40 gives 6, 2, 500, 3, 40.
    int score = lower(cs, ms), ticks = 0, moves = 0;
    for (const ordered_json* r : {&cur, &mine}) {
        // Only a record holding the winning score contributes its time and moves: between scores 2
        // and 3, a faster time at 3 is ignored.
        if (slot(*r, 1) != score || score == 0) continue;
        ticks = lower(ticks, slot(*r, 2));
        moves = lower(moves, slot(*r, 4));
    }
    const int stars = std::max(slot(cur, 3), slot(mine, 3));
    return ordered_json::array({games, score, ticks, stars, moves});
}

ordered_json stats(const ordered_json& cur, const ordered_json& base, const ordered_json& mine) {
    if (!mine.is_object()) return cur;
    ordered_json out = ordered_json::object();
    const ordered_json none = ordered_json::array();
    for (const auto& [key, record] : mine.items()) {
        // On a const JSON object operator[] requires the key to exist, so contains() is asked
        // first.
        const ordered_json& c = cur.is_object() && cur.contains(key) ? cur[key] : none;
        const ordered_json& b = base.is_object() && base.contains(key) ? base[key] : none;
        out[key] = statsRecord(c, b, record);
    }
    return out;
}

ordered_json recent(const ordered_json& cur, const ordered_json& base, const ordered_json& mine) {
    // With base a, b, mine b, c and current b, d the list becomes b, d, c: c is new, and a, which
    // current no longer has, does not return. Past kRecentGames the entries at the front go first.
    ordered_json out = cur.is_array() ? cur : ordered_json::array();
    auto has = [](const ordered_json& list, const ordered_json& v) {
        return list.is_array() && std::find(list.begin(), list.end(), v) != list.end();
    };
    if (mine.is_array())
        for (const ordered_json& v : mine)
            if (!has(base, v) && !has(out, v)) out.push_back(v);
    while (out.size() > UserRecord::kRecentGames) out.erase(out.begin());
    return out;
}

ordered_json days(const ordered_json& cur, const ordered_json& base, const ordered_json& mine) {
    if (mine == base || !mine.is_object()) return cur;
    auto daysOf = [](const ordered_json& j) {
        return j.is_object() && j.contains("days") && j["days"].is_object() ? j["days"] : ordered_json::object();
    };
    const ordered_json mineDays = daysOf(mine), baseDays = daysOf(base);
    if (mineDays.empty() && !baseDays.empty()) return mine;  // this copy reset them
    ordered_json out = cur.is_object() ? cur : ordered_json::object();
    ordered_json merged = daysOf(cur);
    for (const auto& [day, pegs] : mineDays.items()) {
        if (!pegs.is_number()) continue;
        // A day present on both sides keeps the fewer pegs: 3 in current and 1 in mine give 1.
        if (!merged.contains(day) || !merged[day].is_number() || pegs.get<double>() < merged[day].get<double>())
            merged[day] = pegs;
    }
    out["days"] = merged;
    const auto longest = [](const ordered_json& j) {
        return j.is_object() && j.contains("longest") && j["longest"].is_number() ? j["longest"].get<int>() : 0;
    };
    out["longest"] = std::max(longest(cur), longest(mine));
    return out;
}

}  // namespace

Rule ruleOf(const std::string& key) {
    auto it = rules().find(key);
    return it == rules().end() ? Rule::Option : it->second;
}

UserRecord merge(const UserRecord& current, const UserRecord& base, const UserRecord& mine,
                 const UserRecord& defaults) {
    const ordered_json c = current.toJson(), b = base.toJson(), m = mine.toJson();
    ordered_json out = ordered_json::object();
    // Stands in for a member that current or base lacks. An option absent from base therefore
    // differs from null and mine is taken.
    const ordered_json none;
    for (const auto& [key, value] : m.items()) {
        const ordered_json& cv = c.contains(key) ? c[key] : none;
        const ordered_json& bv = b.contains(key) ? b[key] : none;
        switch (ruleOf(key)) {
            case Rule::Option: out[key] = value != bv ? value : cv; break;
            case Rule::Count: out[key] = count(cv, bv, value); break;
            case Rule::Counts: out[key] = counts(cv, bv, value); break;
            case Rule::Stats: out[key] = stats(cv, bv, value); break;
            case Rule::Recent: out[key] = recent(cv, bv, value); break;
            case Rule::Days: out[key] = days(cv, bv, value); break;
        }
    }
    // The ordered result goes through text to become the plain json type. The replace handler
    // keeps invalid UTF-8 in a string from throwing here.
    return UserRecord::fromJson(json::parse(out.dump(-1, ' ', false, json::error_handler_t::replace)), defaults);
}

}  // namespace usermerge
