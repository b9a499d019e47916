/*
 * Checks how the settings record is built, loaded, changed and saved, with real files in a
 * temporary folder so that tests can read the text that lands in settings.bin. The fixture hands
 * the store its defaults and loads nothing, so a test chooses its own start: init() for a fresh
 * record, load() or loadAtStartUp() for what the file holds. Tests change usr.data directly or
 * through calls such as recordStats(), then compare the record in memory or the JSON read back.
 * Where survival on disk matters, a second UserData on the same folder does the reading.
 */
#include "core/UserData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <random>

#include "TestFiles.h"
#include "platform/services/LocalFiles.h"

namespace {

using nlohmann::json;

// The order counts: the first board is the default layout, and the statistics in the file are
// expected in this order.
const std::vector<std::string> kBoards{"triangle15_12345", "xhourglass10", "rect12"};

// usr is given the address of files, so files must be declared first; it is then also destroyed
// last.
struct UserDataFixture : ::testing::Test {
    TestFiles files;
    UserData usr{&files};

    void SetUp() override { usr.createDefaults(UserData::makeDefaults(kBoards)); }

    // Loads a settings file with the given text and returns the record.
    const UserRecord& loadText(const std::string& text) {
        // put() writes straight to the file and passes by write() and its failure switches. The
        // returned reference points into usr.data, so use it before the next load.
        files.put("settings.bin", text);
        usr.load();
        return *usr.data;
    }
    // get() gives an empty text for a missing file, and parse() throws on that, so a file that was
    // never written fails the test.
    json stored() const { return json::parse(files.get("settings.bin")); }
};

// The first call returns false because there was no file to load, yet it still counts the launch
// and saves. That is why the second call returns true and moves the count from 1 to 2.
TEST_F(UserDataFixture, FirstStartWritesTheDefaults) {
    EXPECT_FALSE(usr.loadAtStartUp());
    const json file = stored();
    EXPECT_EQ(file["layout"], "triangle15_12345");
    EXPECT_EQ(file["stats"]["xhourglass10"], json::array({0, 0, 0, 0, 0}));
    EXPECT_EQ(file["launchCount"], 1);
    EXPECT_EQ(file["backgroundTint"], json::array({0.96, 0.85, 0.6}));
    EXPECT_EQ(file["achieves"], json(std::vector<int>(10, 0)));
    EXPECT_EQ(file["starthole"], "default");
    EXPECT_EQ(file["wantMusic"], true);
    EXPECT_EQ(file["wantDrawNums"], false);
    EXPECT_EQ(file["wantPractice"], false);

    EXPECT_TRUE(usr.loadAtStartUp());
    EXPECT_EQ(usr.data->launchCount, 2);
}

TEST_F(UserDataFixture, FileListsTheKeysInRecordOrder) {
    usr.init();
    ASSERT_TRUE(usr.save());
    // A plain json object sorts its keys, which would hide the order in the file; ordered_json
    // keeps them as they were read.
    const auto file = nlohmann::ordered_json::parse(files.get("settings.bin"));
    std::vector<std::string> keys, boards;
    for (const auto& [k, v] : file.items()) keys.push_back(k);
    for (const auto& [k, v] : file["stats"].items()) boards.push_back(k);
    // The order is part of the expectation, so a new member has to be entered at its place.
    // recordedGames is missing here because a fresh record writes no such key.
    const std::vector<std::string> expected{
        "appName",      "saveVersion",  "launchCount",   "playCountPersist", "playCount",
        "overCount",    "gdprConsent",  "hasRated",      "rateApp",          "wantMusic",
        "wantSound",    "wantOnline",   "hasSeenHelp",   "lastSpinTime",     "layout",
        "scrolly",      "starthole",    "backgroundTint", "backgroundTintIndex", "darkTheme", "pegSet",
        "wantDrawHelp", "wantDrawTime", "wantDrawMoves", "wantDrawStars", "wantDrawNums", "wantPractice",
        "achieves",     "stats",        "daily"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(boards, kBoards);
}

TEST_F(UserDataFixture, SavedChangesComeBack) {
    usr.init();
    usr.data->wantSound = false;
    usr.data->wantPractice = true;
    usr.data->layout = "rect12";
    usr.data->scrolly = -312.5;
    usr.data->backgroundTint = {0.1, 0.2, 0.3};
    // The slots are games, best score, ticks, stars and moves.
    usr.data->stats["xhourglass10"] = {4, 2, 1234, 2, 9};
    ASSERT_TRUE(usr.save());
    // A copy of the whole record, so the comparison at the end covers the members this test never
    // touches too.
    const UserRecord saved = *usr.data;

    // A second store has nothing in memory, so what it returns must have come from the file.
    UserData again{&files};
    again.createDefaults(UserData::makeDefaults(kBoards));
    ASSERT_TRUE(again.load());
    EXPECT_EQ(*again.data, saved);
}

// The defaults decide which keys, boards and slots exist, and the file just supplies values for
// them. Arrays that are too long are cut, short ones are filled up, and unknown names are dropped.
TEST_F(UserDataFixture, MergeKeepsOnlyTheDefaultShape) {
    const UserRecord& r = loadText(R"({
        "oldKey": 5,
        "wantMusic": false,
        "backgroundTint": [0.1, 0.2, 0.3, 0.4],
        "achieves": [1, 2],
        "layout": "xhourglass10",
        "stats": {"triangle15_12345": [3, 1], "retired_board": [9, 9, 9, 9, 9],
                  "rect12": [1, 2, 3, 2, 5, 6]}
    })");
    EXPECT_FALSE(r.wantMusic);                                           // stored false kept
    EXPECT_EQ(r.backgroundTint, (std::array<double, 3>{0.1, 0.2, 0.3}));  // fourth factor cut
    EXPECT_EQ(r.achieves[0], 1);
    EXPECT_EQ(r.achieves[1], 2);
    EXPECT_EQ(r.achieves[2], 0);                                         // missing slot filled
    EXPECT_EQ(r.layout, "xhourglass10");
    // The two stored slots are kept and the other three come from the default, so [3, 1] becomes
    // 3, 1, 0, 0, 0.
    EXPECT_EQ(*r.stats.find("triangle15_12345"), (StatsRecord{3, 1, 0, 0, 0}));
    EXPECT_EQ(*r.stats.find("rect12"), (StatsRecord{1, 2, 3, 2, 5}));   // sixth slot cut
    EXPECT_EQ(*r.stats.find("xhourglass10"), StatsRecord{});             // missing board filled
    EXPECT_FALSE(r.stats.contains("retired_board"));
    EXPECT_EQ(r.stats.size(), kBoards.size());

    // Saving after the merge writes the merged shape, which is how old keys disappear from the
    // disk.
    ASSERT_TRUE(usr.save());
    const json file = stored();
    EXPECT_FALSE(file.contains("oldKey"));
    EXPECT_FALSE(file["stats"].contains("retired_board"));
    EXPECT_EQ(file["backgroundTint"].size(), 3u);
}

// A value of the wrong type is passed over by itself; its good neighbours in the same file still
// load.
TEST_F(UserDataFixture, ValuesOfTheWrongShapeKeepTheirDefaults) {
    const UserRecord& r = loadText(R"({
        "launchCount": "seven", "wantSound": 0, "gdprConsent": "yes", "layout": 12,
        "backgroundTint": {"r": 1}, "stats": [1, 2, 3], "playCount": 1e300,
        "scrolly": -40, "overCount": 3.7
    })");
    const UserRecord defaults = UserData::makeDefaults(kBoards);
    EXPECT_EQ(r.launchCount, 0);
    // A 0 is a number and not a yes or no, so it does not switch the sound off.
    EXPECT_TRUE(r.wantSound);
    EXPECT_FALSE(r.gdprConsent);
    EXPECT_EQ(r.layout, "triangle15_12345");
    EXPECT_EQ(r.backgroundTint, defaults.backgroundTint);
    EXPECT_EQ(r.stats, defaults.stats);
    // Converting 1e300 to an int directly would be undefined behaviour, so the value has to be
    // limited before the conversion.
    EXPECT_EQ(r.playCount, std::numeric_limits<int>::max());  // clamped, not undefined
    EXPECT_DOUBLE_EQ(r.scrolly, -40);
    // The fraction is dropped and not rounded: 3.7 gives 3.
    EXPECT_EQ(r.overCount, 3);
}

// The layout must name a board that has statistics, and that rule is kept in two places: while
// loading, and in integrityCheck() for a record changed in memory.
TEST_F(UserDataFixture, UnknownBoardFallsBackToTheDefaultBoard) {
    EXPECT_EQ(loadText(R"({"layout": "no_such_board"})").layout, "triangle15_12345");
    usr.data->layout = "gone_too";
    EXPECT_TRUE(usr.integrityCheck());
    EXPECT_EQ(usr.data->layout, "triangle15_12345");
}

TEST_F(UserDataFixture, UnusableFilesGiveTheDefaults) {
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 gen(1234);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(gen());
    // Covers text that is no JSON at all, valid JSON that is not an object, an object cut off in
    // the middle, and a string whose bytes 0xff 0xfe are not valid UTF-8.
    const std::string cases[] = {
        noise, "", "   ", "[1, 2, 3]", "42", "null", "\"text\"", R"({"wantMusic": false,)",
        std::string("{\"appName\": \"\xff\xfe\"}"),
    };
    const UserRecord defaults = UserData::makeDefaults(kBoards);
    for (const std::string& text : cases) {
        files.put("settings.bin", text);
        EXPECT_FALSE(usr.load());
        // load() reports false but must still leave a usable record, which the next line reads.
        ASSERT_TRUE(usr.data);
        EXPECT_EQ(*usr.data, defaults);
    }
    // Start-up repairs the file by writing the defaults over it.
    files.put("settings.bin", noise);
    usr.loadAtStartUp();
    EXPECT_EQ(stored()["launchCount"], 1);
}

// The file holds 5 and memory 6 when the save breaks off before its rename. The old file must be
// intact byte for byte, and the reload must give 5 although a temporary file with the newer data
// lies beside it.
TEST_F(UserDataFixture, InterruptedSaveLeavesTheOldFile) {
    usr.init();
    usr.data->launchCount = 5;
    ASSERT_TRUE(usr.save());
    const std::string before = files.get("settings.bin");

    usr.data->launchCount = 6;
    // write() returns false with the temporary file complete and settings.bin not yet replaced.
    files.interruptAfterTempWrite = true;
    EXPECT_FALSE(usr.save());
    EXPECT_EQ(files.get("settings.bin"), before);
    EXPECT_EQ(usr.data->launchCount, 6);  // memory untouched

    UserData reloaded{&files};
    reloaded.createDefaults(UserData::makeDefaults(kBoards));
    EXPECT_TRUE(reloaded.load());
    EXPECT_EQ(reloaded.data->launchCount, 5);
}

// Repeats the idea with LocalFiles in place of TestFiles, so the file handling under test is the
// engine's own.
TEST(UserData, EngineFilesKeepTheOldFileWhenASaveDies) {
    TestFiles scratch;  // only for its fresh directory
    const std::string dir = scratch.path("docs", plat::BaseDir::Documents);
    plat::LocalFiles files{dir, dir};
    UserData usr{&files};
    usr.createDefaults(UserData::makeDefaults(kBoards));
    usr.init();
    usr.data->wantMusic = false;
    ASSERT_TRUE(usr.save());

    // A save that died half way leaves only a partial temporary file.
    std::ofstream(usr.filePath() + ".tmp") << R"({"wantMusic": tr)";
    UserData next{&files};
    next.createDefaults(UserData::makeDefaults(kBoards));
    ASSERT_TRUE(next.load());
    EXPECT_FALSE(next.data->wantMusic);
    next.data->wantMusic = true;
    // The leftover temporary file must not block later saves, so the new value has to reach
    // settings.bin in spite of it.
    EXPECT_TRUE(next.save());
    EXPECT_TRUE(json::parse(*files.read(usr.filePath()))["wantMusic"].get<bool>());
}

TEST_F(UserDataFixture, FailedWriteReportsFalse) {
    files.failOpen = true;
    EXPECT_FALSE(usr.save());
    EXPECT_TRUE(usr.data);  // save made the data first
    // A store without any Files can neither save nor load, but load() still has to provide a
    // record, even though createDefaults() was not called on it.
    UserData nowhere{nullptr};
    EXPECT_FALSE(nowhere.save());
    EXPECT_FALSE(nowhere.load());
    EXPECT_TRUE(nowhere.data);
}

TEST_F(UserDataFixture, WipeDeletesTheFile) {
    usr.init();
    ASSERT_TRUE(usr.save());
    usr.wipe();
    EXPECT_FALSE(files.exists(usr.filePath()));
}

// Before init() there is no record: the counting calls change nothing and return false, and the
// getters answer 0 instead of failing.
TEST_F(UserDataFixture, CountersNeedData) {
    EXPECT_FALSE(usr.incLaunchCount());
    EXPECT_FALSE(usr.incPlayCount());
    EXPECT_EQ(usr.getPlayCount(), 0);
    EXPECT_EQ(usr.getPlayCountPersist(), 0);
    EXPECT_FALSE(usr.integrityCheck());
    usr.init();
    EXPECT_TRUE(usr.incPlayCount());
    EXPECT_TRUE(usr.incPlayCount());
    // One call raises both counts. They part later, when resetProgress() clears just the first of
    // them.
    EXPECT_EQ(usr.getPlayCount(), 2);
    EXPECT_EQ(usr.getPlayCountPersist(), 2);
    // At the largest int the count stays where it is, since one more would overflow, and the call
    // still reports success.
    usr.data->launchCount = std::numeric_limits<int>::max();
    EXPECT_TRUE(usr.incLaunchCount());
    EXPECT_EQ(usr.data->launchCount, std::numeric_limits<int>::max());
}

// The arguments follow the order of the last four slots of StatsRecord, so the tables below can be
// compared column by column. A lower score is better.
PlayData game(int score, int ticks, int stars, int moves, bool finished = true) {
    PlayData p;
    p.layout = "xhourglass10";
    p.score = score;
    p.ticks = ticks;
    p.stars = stars;
    p.moves = moves;
    p.didFinish = finished;
    return p;
}

// The steps share one record, so their order matters and each expected row builds on the one
// before.
TEST_F(UserDataFixture, RecordStatsKeepsTheBestGame) {
    usr.init();
    struct Step {
        PlayData play;
        StatsRecord after;
        bool bestScore, bestTime, bestMoves;
        int overCount;
    };
    // The first game wins everything although the stored zeros are lower, because they mean no
    // record yet. In step two the score ties, 600 ticks beat 900, and 13 moves do not beat 12. In
    // step three score 2 is worse than 1, so its 300 ticks and 5 moves count for nothing. The
    // unfinished game leaves games at 4 but still raises overCount to 5.
    const Step steps[] = {
        {game(1, 900, 3, 12), {1, 1, 900, 3, 12}, true, true, true, 1},
        {game(1, 600, 3, 13), {2, 1, 600, 3, 12}, false, true, false, 2},
        {game(2, 300, 2, 5), {3, 1, 600, 3, 12}, false, false, false, 3},
        {game(1, 600, 3, 12), {4, 1, 600, 3, 12}, false, false, false, 4},  // ties are no record
        {game(1, 50, 0, 2, false), {4, 1, 600, 3, 12}, false, false, false, 5},  // left unfinished
    };
    for (const Step& s : steps) {
        // recordStats() writes the flags into its argument, and the table is const, so a copy is
        // passed.
        PlayData p = s.play;
        p.isBestScore = p.isBestTime = p.isBestMoves = true;  // stale flags are cleared
        usr.recordStats(p);
        EXPECT_EQ(*usr.data->stats.find("xhourglass10"), s.after);
        EXPECT_EQ(p.isBestScore, s.bestScore);
        EXPECT_EQ(p.isBestTime, s.bestTime);
        EXPECT_EQ(p.isBestMoves, s.bestMoves);
        EXPECT_EQ(usr.data->overCount, s.overCount);
    }
    EXPECT_EQ(*usr.data->stats.find("triangle15_12345"), StatsRecord{});
}

// Both games raise overCount, but just the finished one raises games. The record then has 1 game
// with a best score of 0, so games alone does not tell whether there is a best.
TEST_F(UserDataFixture, APracticeGameIsCountedButNeverARecord) {
    usr.init();
    for (bool finished : {true, false}) {
        PlayData p = game(1, 100, 3, 7, finished);
        p.practice = true;
        usr.recordStats(p);
        EXPECT_FALSE(p.isBestScore || p.isBestTime || p.isBestMoves);
    }
    EXPECT_EQ(*usr.data->stats.find("xhourglass10"), (StatsRecord{1, 0, 0, 0, 0})) << "one finished game";
    EXPECT_EQ(usr.data->overCount, 2);
}

// Time, stars and moves belong to the best score. When 2 replaces 3, the 900 ticks and 15 moves
// replace 400 and 10, although both are worse, and all three flags are set.
TEST_F(UserDataFixture, RecordStatsLowerScoreReplacesTimeAndMoves) {
    usr.init();
    PlayData first = game(3, 400, 1, 10), better = game(2, 900, 2, 15);
    usr.recordStats(first);
    usr.recordStats(better);
    EXPECT_EQ(*usr.data->stats.find("xhourglass10"), (StatsRecord{2, 2, 900, 2, 15}));
    EXPECT_TRUE(better.isBestScore && better.isBestTime && better.isBestMoves);
}

// Gives a value to progress and to settings alike, so the checks show what is cleared and what has
// to survive.
TEST_F(UserDataFixture, ResetProgressKeepsSettingsAndLifetimeCounts) {
    usr.init();
    usr.data->launchCount = 7;
    usr.data->wantMusic = false;
    usr.data->starthole = "random";
    usr.incPlayCount();
    PlayData p = game(1, 900, 3, 12);
    usr.recordStats(p);
    usr.data->achieves[3] = 4;

    usr.resetProgress();
    EXPECT_EQ(usr.data->playCount, 0);
    EXPECT_EQ(usr.data->overCount, 0);
    // The single incPlayCount() above raised both counts; this one outlives the reset.
    EXPECT_EQ(usr.data->playCountPersist, 1);
    EXPECT_EQ(usr.data->launchCount, 7);
    EXPECT_FALSE(usr.data->wantMusic);
    EXPECT_EQ(usr.data->starthole, "random");
    EXPECT_EQ(usr.data->achieves, UserData::createDefaultAchieves());
    for (const auto& [key, record] : usr.data->stats) EXPECT_EQ(record, StatsRecord{}) << key;
    // The records are emptied but the boards stay listed, as the layout check depends on them.
    EXPECT_EQ(usr.data->stats.size(), kBoards.size());
}

// init() starts over from the defaults even when a record is already there, so unsaved changes are
// lost.
TEST_F(UserDataFixture, InitReplacesTheWholeRecord) {
    usr.init();
    usr.data->wantDrawNums = true;
    usr.init();
    EXPECT_EQ(*usr.data, usr.defaults());
}

}  // namespace

namespace {

TEST_F(UserDataFixture, BackgroundTintColoursTheImage) {
    plat::Group parent;
    auto image = std::make_shared<plat::Rect>();
    parent.adopt(image);
    usr.applyBackgroundTint(*image);  // no data yet: the default tint
    EXPECT_FLOAT_EQ(image->fill.r, 0.96f);
    EXPECT_FLOAT_EQ(image->fill.g, 0.85f);
    EXPECT_FLOAT_EQ(image->fill.b, 0.6f);
    usr.init();
    usr.data->backgroundTint = {0.2, 0.4, 0.8};
    // An alpha other than the default shows that the tint sets just red, green and blue. The tint
    // is stored as doubles and the fill as floats, hence the comparisons with float tolerance.
    image->fill.a = 0.5f;
    usr.applyBackgroundTint(*image);
    EXPECT_FLOAT_EQ(image->fill.r, 0.2f);
    EXPECT_FLOAT_EQ(image->fill.g, 0.4f);
    EXPECT_FLOAT_EQ(image->fill.b, 0.8f);
    EXPECT_FLOAT_EQ(image->fill.a, 0.5f);
}

}  // namespace

// The peg set: red for a file without it, kept when valid, red again when
// the stored value is no set this game has.
TEST_F(UserDataFixture, PegSetDefaultsAndRepairs) {
    // A plain UserRecord is enough here, since fromJson() takes its fallback values from this
    // argument and no boards are involved.
    const UserRecord defaults;
    struct Case {
        const char* stored;
        int expected;
    };
    // The valid sets are 1 to 3. Both neighbours, 0 and 4, and a text fall back to 1 and are not
    // moved to the nearest set, so 4 does not become 3.
    const Case cases[] = {
        {R"({})", 1}, {R"({"pegSet": 2})", 2}, {R"({"pegSet": 3})", 3},
        {R"({"pegSet": 0})", 1}, {R"({"pegSet": 4})", 1}, {R"({"pegSet": "blue"})", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UserRecord::fromJson(nlohmann::json::parse(c.stored), defaults).pegSet, c.expected) << c.stored;
    usr.init();
    usr.data->pegSet = 3;
    ASSERT_TRUE(usr.save());
    EXPECT_EQ(nlohmann::json::parse(files.get("settings.bin"))["pegSet"], 3);
}

// The dark theme: off for a file without it, kept when stored, off again
// for a value that is no yes or no.
TEST_F(UserDataFixture, DarkThemeDefaultsAndLoads) {
    const UserRecord defaults;
    // The stored 1 must not pass for true: a number is the wrong type here, so the default stands.
    for (const auto& [stored, expected] : std::vector<std::pair<const char*, bool>>{
             {R"({})", false}, {R"({"darkTheme": true})", true}, {R"({"darkTheme": 1})", false}})
        EXPECT_EQ(UserRecord::fromJson(nlohmann::json::parse(stored), defaults).darkTheme, expected) << stored;
}
