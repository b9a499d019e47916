/*
 * Converts the user record to and from JSON. Small readers take a possibly null pointer and a
 * fallback, so absent and wrongly typed values follow one path; fromJson fills the record through
 * them and finishes with keepInRange, and decode puts a parse that does not throw in front. toJson
 * writes the keys that fromJson reads, so a new member needs a line in both, and a key spelt
 * differently in one of them would load as its default.
 */
#include "core/UserRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>

using nlohmann::json;
using nlohmann::ordered_json;

// --- reading stored values: wrong type or absent gives the default ----------

static const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    // Points into `object` itself, so the result is usable only while that JSON value stays alive
    // and unchanged.
    return it == object.end() ? nullptr : &*it;
}

// Reads every number as a double, so whole and fractional values are handled alike: 3.9 gives 3,
// -3.9 gives -3 and 1e12 gives 2147483647.
static int toInt(const json* v, int fallback) {
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    // Must come before the clamp, which lets NaN through to the cast.
    if (!std::isfinite(d)) return fallback;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    // Clamped before the cast, because converting a double outside the range of int is undefined
    // behaviour.
    return static_cast<int>(std::trunc(std::clamp(d, lo, hi)));
}

static double toDouble(const json* v, double fallback) {
    if (!v || !v->is_number()) return fallback;
    const double d = v->get<double>();
    return std::isfinite(d) ? d : fallback;
}

static bool toBool(const json* v, bool fallback) {
    // Only true and false count; a stored 0 or 1 is a number and gives the fallback.
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

static std::string toString(const json* v, const std::string& fallback) {
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

// Entry i of a stored list, or nullptr past its end or when it is no list.
static const json* element(const json* list, std::size_t i) {
    if (!list || !list->is_array() || i >= list->size()) return nullptr;
    return &(*list)[i];
}

// Each slot falls back on its own: [0.5, "x"] with the fallback {0.96, 0.85, 0.6} gives {0.5,
// 0.85, 0.6}.
template <std::size_t N>
static std::array<double, N> toDoubles(const json* list, const std::array<double, N>& fallback) {
    std::array<double, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = toDouble(element(list, i), fallback[i]);
    return out;
}

template <std::size_t N>
static std::array<int, N> toInts(const json* list, const std::array<int, N>& fallback) {
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = toInt(element(list, i), fallback[i]);
    return out;
}

// The slots are known by position alone, in the order statsToJson writes them; changing one side
// only would misread existing files. A short list such as [12, 300] sets games and bestScore and
// leaves the other three at the board's defaults.
static StatsRecord toStats(const json* list, const StatsRecord& d) {
    StatsRecord r;
    r.games = toInt(element(list, 0), d.games);
    r.bestScore = toInt(element(list, 1), d.bestScore);
    r.bestTicks = toInt(element(list, 2), d.bestTicks);
    r.bestStars = toInt(element(list, 3), d.bestStars);
    r.bestMoves = toInt(element(list, 4), d.bestMoves);
    return r;
}

static StatsTable toStatsTable(const json* map, const StatsTable& defaults) {
    // A named object, so that `stored` can refer to either choice without copying the map or
    // dangling.
    const json empty = json::object();
    const json& stored = map && map->is_object() ? *map : empty;
    StatsTable table;
    for (const auto& [key, record] : defaults) {
        table[key] = toStats(member(stored, key.c_str()), record);
    }
    return table;
}

UserRecord UserRecord::fromJson(const json& s, const UserRecord& d) {
    UserRecord r;
    r.appName = toString(member(s, "appName"), d.appName);
    r.saveVersion = toInt(member(s, "saveVersion"), d.saveVersion);
    r.launchCount = toInt(member(s, "launchCount"), d.launchCount);
    r.playCountPersist = toInt(member(s, "playCountPersist"), d.playCountPersist);
    r.playCount = toInt(member(s, "playCount"), d.playCount);
    r.overCount = toInt(member(s, "overCount"), d.overCount);
    r.gdprConsent = toBool(member(s, "gdprConsent"), d.gdprConsent);
    r.hasRated = toBool(member(s, "hasRated"), d.hasRated);
    r.rateApp = toBool(member(s, "rateApp"), d.rateApp);
    r.wantMusic = toBool(member(s, "wantMusic"), d.wantMusic);
    r.wantSound = toBool(member(s, "wantSound"), d.wantSound);
    r.wantOnline = toBool(member(s, "wantOnline"), d.wantOnline);
    r.hasSeenHelp = toBool(member(s, "hasSeenHelp"), d.hasSeenHelp);
    r.lastSpinTime = toDouble(member(s, "lastSpinTime"), d.lastSpinTime);
    r.layout = toString(member(s, "layout"), d.layout);
    r.scrolly = toDouble(member(s, "scrolly"), d.scrolly);
    r.starthole = toString(member(s, "starthole"), d.starthole);
    r.backgroundTint = toDoubles(member(s, "backgroundTint"), d.backgroundTint);
    r.backgroundTintIndex = toInt(member(s, "backgroundTintIndex"), d.backgroundTintIndex);
    r.darkTheme = toBool(member(s, "darkTheme"), d.darkTheme);
    r.pegSet = toInt(member(s, "pegSet"), d.pegSet);
    r.wantDrawHelp = toBool(member(s, "wantDrawHelp"), d.wantDrawHelp);
    r.wantDrawTime = toBool(member(s, "wantDrawTime"), d.wantDrawTime);
    r.wantDrawMoves = toBool(member(s, "wantDrawMoves"), d.wantDrawMoves);
    r.wantDrawStars = toBool(member(s, "wantDrawStars"), d.wantDrawStars);
    r.wantDrawNums = toBool(member(s, "wantDrawNums"), d.wantDrawNums);
    r.wantPractice = toBool(member(s, "wantPractice"), d.wantPractice);
    r.achieves = toInts(member(s, "achieves"), d.achieves);
    r.stats = toStatsTable(member(s, "stats"), d.stats);
    // Only absence selects the default here; a value of any type, null included, is handed to
    // Streak::fromJson.
    r.daily = member(s, "daily") ? Streak::fromJson(member(s, "daily")) : d.daily;
    r.keepInRange(d);
    return r;
}

std::optional<UserRecord> UserRecord::decode(std::string_view text, const UserRecord& defaults) {
    // The last argument turns exceptions off: malformed text yields a discarded value, which is no
    // object, so the next test covers it together with valid text such as [1].
    const json stored = json::parse(text.begin(), text.end(), nullptr, false);
    if (!stored.is_object()) return std::nullopt;
    return fromJson(stored, defaults);
}

// --- ranges -------------------------------------------------------------------

static void atLeastZero(int& v) { v = std::max(v, 0); }

// Quantities move to the nearest limit, while choices outside their set take the value from `d`,
// which is not checked itself.
void UserRecord::keepInRange(const UserRecord& d) {
    // The list holds addresses, since a list of plain ints would clamp copies.
    for (int* count : {&launchCount, &playCountPersist, &playCount, &overCount}) atLeastZero(*count);
    for (int& a : achieves) atLeastZero(a);
    for (auto& [key, r] : stats) {
        for (int* slot : {&r.games, &r.bestScore, &r.bestTicks, &r.bestMoves}) atLeastZero(*slot);
        r.bestStars = std::clamp(r.bestStars, 0, kMaxStars);
    }
    for (double& factor : backgroundTint) factor = std::clamp(factor, 0.0, 1.0);
    // Replaced, not clamped: 0 and 7 both give the default, not the nearest preset.
    if (backgroundTintIndex < kFirstTintIndex || backgroundTintIndex > kLastTintIndex)
        backgroundTintIndex = d.backgroundTintIndex;
    // The match is exact, so "Random" with a capital gives the default.
    if (std::find(kStartholes.begin(), kStartholes.end(), starthole) == kStartholes.end()) starthole = d.starthole;
    if (pegSet < 1 || pegSet > PEG_SETS) pegSet = d.pegSet;  // a set this build does not have
}

// --- writing ----------------------------------------------------------------

static ordered_json statsToJson(const StatsTable& table) {
    ordered_json out = ordered_json::object();
    for (const auto& [key, r] : table) {
        // Same slot order as toStats reads.
        out[key] = ordered_json::array({r.games, r.bestScore, r.bestTicks, r.bestStars, r.bestMoves});
    }
    return out;
}

// ordered_json keeps insertion order, so the order of these assignments is the order in the file.
// Values are written as they stand, without a range check.
ordered_json UserRecord::toJson() const {
    ordered_json j = ordered_json::object();
    j["appName"] = appName;
    j["saveVersion"] = saveVersion;
    j["launchCount"] = launchCount;
    j["playCountPersist"] = playCountPersist;
    j["playCount"] = playCount;
    j["overCount"] = overCount;
    j["gdprConsent"] = gdprConsent;
    j["hasRated"] = hasRated;
    j["rateApp"] = rateApp;
    j["wantMusic"] = wantMusic;
    j["wantSound"] = wantSound;
    j["wantOnline"] = wantOnline;
    j["hasSeenHelp"] = hasSeenHelp;
    j["lastSpinTime"] = lastSpinTime;
    j["layout"] = layout;
    j["scrolly"] = scrolly;
    j["starthole"] = starthole;
    j["backgroundTint"] = backgroundTint;
    j["backgroundTintIndex"] = backgroundTintIndex;
    j["darkTheme"] = darkTheme;
    j["pegSet"] = pegSet;
    j["wantDrawHelp"] = wantDrawHelp;
    j["wantDrawTime"] = wantDrawTime;
    j["wantDrawMoves"] = wantDrawMoves;
    j["wantDrawStars"] = wantDrawStars;
    j["wantDrawNums"] = wantDrawNums;
    j["wantPractice"] = wantPractice;
    j["achieves"] = achieves;
    j["stats"] = statsToJson(stats);
    j["daily"] = daily.toJson();
    return j;
}
