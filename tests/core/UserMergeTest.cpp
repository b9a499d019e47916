// Two copies' saves folded together: what one copy changed since its last
// save is added to what the other left in the file.
#include "core/UserMerge.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "core/UserData.h"

namespace {

// xhourglass10 is the board the cases play on, and board() relies on finding it here.
const std::vector<std::string> kBoards{"triangle15_12345", "xhourglass10"};

UserRecord defaults() { return UserData::makeDefaults(kBoards); }

// The result points into r, and find() is dereferenced unchecked, so r must come from defaults(),
// which lists this board.
StatsRecord& board(UserRecord& r) { return *r.stats.find("xhourglass10"); }

// base: the record both copies read; mine: this copy's since; current: the
// file as the other copy left it.
struct MergeCase {
    // Plain function pointers are enough for the steps because none of the lambdas captures
    // anything. Their order in a row is the other copy's change, this copy's change, then the
    // check.
    const char* what;
    void (*other)(UserRecord&);
    void (*mine)(UserRecord&);
    void (*expect)(const UserRecord&);
};

// A row changes two copies of one base record separately and merges them. The base made in the
// loop has launchCount 10, playCount 20 and, for the board, 5 games with score 2, 600 ticks, 2
// stars and 10 moves; the expected sums start from these.
TEST(UserMergeTest, EachMemberByItsRule) {
    // A count that this copy lowered below the base is a reset and not a negative change. With 22
    // in the file and 0 here, adding the difference of -20 would leave 2, but 0 is expected.
    const MergeCase cases[] = {
        {"counts add up",
         [](UserRecord& r) { r.launchCount += 3, r.playCount += 5, r.achieves[2] += 1; },
         [](UserRecord& r) { r.launchCount += 1, r.playCount += 5, r.achieves[2] += 4; },
         [](const UserRecord& r) {
             // The base of 10 plus 3 from the other copy and 1 from this one. Adding the two
             // totals, 13 and 11, would count the base twice.
             EXPECT_EQ(r.launchCount, 10 + 4);
             EXPECT_EQ(r.playCount, 20 + 10);
             EXPECT_EQ(r.achieves[2], 5);
         }},
        {"a count this copy reset stays reset",
         [](UserRecord& r) { r.playCount += 2; },
         [](UserRecord& r) { r.playCount = 0; },
         [](const UserRecord& r) { EXPECT_EQ(r.playCount, 0); }},
        {"an option changed in the other copy is not undone",
         [](UserRecord& r) { r.wantMusic = false, r.backgroundTint = {0.1, 0.2, 0.3}; },
         [](UserRecord& r) { r.wantSound = false; },
         [](const UserRecord& r) {
             // What counts is the difference from the base. This copy still has wantMusic on, but
             // as it never changed it, the other copy's choice stands.
             EXPECT_FALSE(r.wantMusic);
             EXPECT_FALSE(r.wantSound);
             EXPECT_EQ(r.backgroundTint, (std::array<double, 3>{0.1, 0.2, 0.3}));
         }},
        {"an option both changed takes this copy's",
         [](UserRecord& r) { r.layout = "triangle15_12345"; },
         [](UserRecord& r) { r.layout = "xhourglass10"; },
         [](const UserRecord& r) { EXPECT_EQ(r.layout, "xhourglass10"); }},
        {"games add up; the better score wins with its time and moves",
         [](UserRecord& r) { board(r) = {7, 2, 500, 2, 9}; },
         [](UserRecord& r) { board(r) = {6, 1, 900, 3, 12}; },
         [](const UserRecord& r) {
             const StatsRecord& s = *r.stats.find("xhourglass10");
             // Both copies count from 5 games, one adding 2 and the other 1, so 8 in all. Score 1
             // beats 2 and brings its own 900 ticks and 12 moves, although 500 and 9 are lower.
             EXPECT_EQ(s.games, 5 + 2 + 1);
             EXPECT_EQ(s.bestScore, 1);
             EXPECT_EQ(s.bestTicks, 900);
             EXPECT_EQ(s.bestStars, 3);
             EXPECT_EQ(s.bestMoves, 12);
         }},
        {"an equal score keeps the least time and the fewest moves of both",
         [](UserRecord& r) { board(r) = {6, 2, 400, 2, 11}; },
         [](UserRecord& r) { board(r) = {6, 2, 600, 2, 8}; },
         [](const UserRecord& r) {
             // With equal scores the bests may come from different copies: 400 ticks from the
             // other, 8 moves from this one.
             const StatsRecord& s = *r.stats.find("xhourglass10");
             EXPECT_EQ(s.games, 7);
             EXPECT_EQ(s.bestTicks, 400);
             EXPECT_EQ(s.bestMoves, 8);
         }},
        {"a board this copy did not improve keeps the other's best",
         [](UserRecord& r) { board(r) = {6, 1, 300, 3, 8}; },
         [](UserRecord& r) { board(r).games += 1; },
         [](const UserRecord& r) {
             // This copy played one more game but still has the base's best of score 2 and 600
             // ticks, so it adds its game and leaves the other's better result alone.
             const StatsRecord& s = *r.stats.find("xhourglass10");
             EXPECT_EQ(s.games, 7);
             EXPECT_EQ(s.bestScore, 1);
             EXPECT_EQ(s.bestTicks, 300);
         }},
        {"statistics this copy reset stay reset",
         [](UserRecord& r) { board(r) = {6, 1, 300, 3, 8}; },
         [](UserRecord& r) { board(r) = {}; },
         [](const UserRecord& r) { EXPECT_EQ(*r.stats.find("xhourglass10"), StatsRecord{}); }},
        {"days of today's board from both, the fewest pegs of a day, the longer streak",
         [](UserRecord& r) { r.daily.days["2027-01-02"] = 2, r.daily.days["2027-01-03"] = 1, r.daily.longest = 4; },
         [](UserRecord& r) { r.daily.days["2027-01-02"] = 1, r.daily.days["2027-01-04"] = 3; },
         [](const UserRecord& r) {
             // On 2027-01-02 one copy left 2 pegs and the other 1, so 1 is kept. The days known to
             // a single copy are carried over as they are.
             EXPECT_EQ(r.daily.days,
                       (std::map<std::string, int>{{"2027-01-01", 1}, {"2027-01-02", 1}, {"2027-01-03", 1}, {"2027-01-04", 3}}));
             EXPECT_EQ(r.daily.longest, 4);
         }},
        {"days this copy reset stay reset",
         [](UserRecord& r) { r.daily.days["2027-01-03"] = 1; },
         [](UserRecord& r) { r.daily = {}; },
         [](const UserRecord& r) { EXPECT_TRUE(r.daily.days.empty()); }},
        {"recorded games of both are kept",
         [](UserRecord& r) { r.recordedGames.push_back("b"); },
         [](UserRecord& r) { r.recordedGames.push_back("c"); },
         [](const UserRecord& r) { EXPECT_EQ(r.recordedGames, (std::vector<std::string>{"a", "b", "c"})); }},
    };
    for (const MergeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The base must be complete before it is copied: a value set afterwards would look like a
        // change made by both copies.
        UserRecord base = defaults();
        base.launchCount = 10;
        base.playCount = 20;
        base.recordedGames = {"a"};
        base.daily.days["2027-01-01"] = 1;
        base.daily.longest = 1;
        board(base) = {5, 2, 600, 2, 10};
        UserRecord current = base, mine = base;
        c.other(current);
        c.mine(mine);
        c.expect(usermerge::merge(current, base, mine, defaults()));
    }
}

// Ten games from each side make 20, so the four oldest, o0 to o3, are dropped. The file's games
// come before this copy's, which puts o4 in front and m9 at the end.
TEST(UserMergeTest, RecordedGamesKeepTheNewestSixteen) {
    UserRecord base = defaults(), current = base, mine = base;
    for (char c = '0'; c <= '9'; ++c) {
        current.recordedGames.push_back(std::string{'o', c});
        mine.recordedGames.push_back(std::string{'m', c});
    }
    const UserRecord merged = usermerge::merge(current, base, mine, defaults());
    ASSERT_EQ(merged.recordedGames.size(), 16u);
    EXPECT_EQ(merged.recordedGames.front(), "o4");
    EXPECT_EQ(merged.recordedGames.back(), "m9");
}

// Two stores on one folder, as two copies of the game: each save adds its
// copy's changes to what the other saved.
TEST(UserMergeTest, TwoStoresOnOneFileKeepEachOthersChanges) {
    TestFiles files;
    // Both stores work on the same files, and each keeps its own record in memory, so they can
    // learn of each other's changes only through settings.bin.
    UserData a(&files), b(&files);
    for (UserData* u : {&a, &b}) u->createDefaults(defaults());
    // The starts run one after the other: a saves a launchCount of 1, b reads it and makes it 2.
    a.loadAtStartUp();
    b.loadAtStartUp();
    PlayData won;
    won.layout = "xhourglass10";
    won.score = 1;
    won.moves = 8;
    won.stars = 3;
    won.ticks = 500;
    won.didFinish = true;
    // The saves alternate, so each one finds a file the other store wrote in between. Five rounds
    // with one game per store give the 10 plays expected below.
    for (int i = 0; i < 5; ++i) {
        PlayData p = won;
        a.incPlayCount();
        a.recordStats(p);
        ASSERT_TRUE(a.save());
        b.incPlayCount();
        // Starts again from the untouched game, since recordStats() has already written its flags
        // into p.
        p = won;
        p.ticks = 400;
        b.recordStats(p);
        b.data->wantMusic = false;
        ASSERT_TRUE(b.save());
    }
    // The last save comes from a, which never set wantMusic itself, so it must carry its own
    // change without bringing the music back.
    a.data->wantSound = false;
    ASSERT_TRUE(a.save());
    // A third store shows what is on the disk, independent of what a and b hold in memory.
    UserData reader(&files);
    reader.createDefaults(defaults());
    ASSERT_TRUE(reader.load());
    const UserRecord& r = *reader.data;
    EXPECT_EQ(r.launchCount, 2);
    EXPECT_EQ(r.playCount, 10);
    EXPECT_EQ(r.overCount, 10);
    // The scores are equal, so the time is b's 400 and not a's 500, while stars and moves are the
    // same in both.
    EXPECT_EQ(*r.stats.find("xhourglass10"), (StatsRecord{10, 1, 400, 3, 8}));
    EXPECT_FALSE(r.wantMusic) << "b's change is not undone by a's later save";
    EXPECT_FALSE(r.wantSound);
}

}  // namespace
