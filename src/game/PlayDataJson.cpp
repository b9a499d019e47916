/*
 * Writes a game record out as a flat JSON object and reads one back field by field. Reading never
 * rejects a field: each one is looked up by itself, and a missing or mistyped one falls back to
 * its default, so one bad entry does not cost the others.
 */
#include "game/PlayDataJson.h"

#include <string>

namespace {

int wholeOr0(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return 0;
    // Cut to a whole number inside int's range, so a stray value cannot overflow.
    double v = it->get<double>();
    // Written as a negated test so that NaN, which fails every comparison, lands here and becomes
    // 0. Otherwise 5e12 gives 1000000000, -5e12 gives -1000000000, and 2.9 is cut to 2.
    if (!(v > -1e9)) return v < 0 ? -1000000000 : 0;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(v);
}

bool flagOrFalse(const nlohmann::json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

void to_json(nlohmann::json& j, const PlayData& p) {
    j = nlohmann::json{{"layout", p.layout},
                       {"score", p.score},
                       {"moves", p.moves},
                       {"stars", p.stars},
                       {"ticks", p.ticks},
                       {"didFinish", p.didFinish},
                       {"hasBeenRecorded", p.hasBeenRecorded},
                       {"startHole", p.startHole},
                       {"practice", p.practice},
                       {"dailyDate", p.dailyDate},
                       {"isBestScore", p.isBestScore},
                       {"isBestMoves", p.isBestMoves},
                       {"isBestTime", p.isBestTime}};
}

void from_json(const nlohmann::json& j, PlayData& p) {
    // Reset first, so a reused record keeps nothing from before, and JSON that is no object, such
    // as null, leaves plain defaults.
    p = PlayData{};
    if (!j.is_object()) return;
    if (auto it = j.find("layout"); it != j.end() && it->is_string()) p.layout = it->get<std::string>();
    p.score = wholeOr0(j, "score");
    p.moves = wholeOr0(j, "moves");
    p.stars = wholeOr0(j, "stars");
    p.ticks = wholeOr0(j, "ticks");
    p.didFinish = flagOrFalse(j, "didFinish");
    p.hasBeenRecorded = flagOrFalse(j, "hasBeenRecorded");
    p.startHole = wholeOr0(j, "startHole");
    p.practice = flagOrFalse(j, "practice");
    if (auto it = j.find("dailyDate"); it != j.end() && it->is_string()) p.dailyDate = it->get<std::string>();
    p.isBestScore = flagOrFalse(j, "isBestScore");
    p.isBestMoves = flagOrFalse(j, "isBestMoves");
    p.isBestTime = flagOrFalse(j, "isBestTime");
}
