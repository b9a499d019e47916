#pragma once
// The user data record: settings, the chosen board, counters and the
// statistics. The field order is the order of the members in settings.bin.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/StatsTable.h"
#include "core/Streak.h"

struct UserRecord {
    static constexpr int PEG_SETS = 3;
    std::string appName = "Vellora";
    int saveVersion = 100;
    int launchCount = 0;
    int playCountPersist = 0;  // games begun since the data was made; never reset
    int playCount = 0;         // games begun since the last statistics reset
    int overCount = 0;         // games recorded since the last statistics reset
    bool gdprConsent = false;
    bool hasRated = false;
    bool rateApp = false;
    bool wantMusic = true;
    bool wantSound = true;
    bool wantOnline = false;
    bool hasSeenHelp = false;
    double lastSpinTime = 0;
    std::string layout = "triangle15_12345";
    double scrolly = 0;
    std::string starthole = "default";  // "default", "random" or "choose"
    std::array<double, 3> backgroundTint{0.96, 0.85, 0.6};
    int backgroundTintIndex = 2;
    bool darkTheme = false;  // the dark walnut backgrounds and panels
    int pegSet = 1;  // 1 red, 2 blue (for colour-blind eyes), 3 ivory (high contrast)
    bool wantDrawHelp = true;
    bool wantDrawTime = true;
    bool wantDrawMoves = true;
    bool wantDrawStars = true;
    bool wantDrawNums = false;
    bool wantPractice = false;  // the solver's aids during play; such games set no records
    std::array<int, 10> achieves{};
    StatsTable stats;  // one record per board of the catalogue
    Streak daily;      // today's board: the result of each day and the streak

    // What a stored value may be, applied to everything loaded: counts and
    // statistics are never negative, best stars lie in 0..3 and tint factors
    // in 0..1 (a number outside is clamped into its range); a tint index
    // outside the options screen's choices, a start choice it does not offer
    // and a number that is not finite take their defaults; so does a peg set
    // this build does not have.
    static constexpr int kMaxStars = 3;
    static constexpr int kFirstTintIndex = 1, kLastTintIndex = 6;  // five presets, then the custom tint
    static constexpr std::array<std::string_view, 3> kStartholes{"default", "random", "choose"};
    void keepInRange(const UserRecord& defaults);

    // settings.bin is a few kilobytes; anything far larger is not ours.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    bool operator==(const UserRecord&) const = default;

    // The record as a JSON object with its members in field order.
    nlohmann::ordered_json toJson() const;

    // Merges stored values into a copy of the defaults. Only the defaults'
    // keys are read: every other key is dropped. A value of the wrong type
    // counts as absent and keeps its default (a stored false is kept); a list
    // is cut to, or filled up to, the length of its default; `stats` keeps
    // exactly the defaults' boards.
    // Every value is then held to its range (keepInRange).
    static UserRecord fromJson(const nlohmann::json& stored, const UserRecord& defaults);
    // The record stored as `text`, or nothing when the text is not a JSON
    // object.
    static std::optional<UserRecord> decode(std::string_view text, const UserRecord& defaults);
};
