/*
 * Checks the statistics list from its plain functions up to the running screen. The first tests
 * call the line texts, the tick formatting and the scroll limit directly, with no engine. The
 * StatsTest cases fill USR->data through play() where they need records, and do so before enter(),
 * then read the resulting lines, scroll the list and answer the reset alert. Results of a reset
 * are looked for in three places: the data in memory, the settings file parsed as JSON, and the
 * rows on screen.
 */
#include "scene/Stats.h"

#include <nlohmann/json.hpp>

#include "ScrollScreenFixture.h"
#include "core/Button.h"
#include "core/StatsRecord.h"
#include "core/Utility.h"
#include "game/BoardLayouts.h"

namespace {

// play() gives this board a finished record, while the board below gets none, so the two stand for
// a full row and an empty one.
constexpr const char* kPlayed = "cross10_1252";
constexpr const char* kNeverPlayed = "xhourglass10";

std::string textOf(const plat::Ref<plat::Text>& t) { return t ? t->text() : std::string("<none>"); }

TEST(StatsLineTest, ColumnsFollowTheRecord) {
    const BoardLayout& layout = *BoardLayouts::byKey(kPlayed);
    // Copied so that the shared layout stays as it is. With the short name empty, the fourth case
    // expects the full name in the board column.
    BoardLayout unnamed = layout;
    unnamed.shortname.clear();
    // The record's five numbers are games, pegs, ticks, stars and moves, in that order. So {3, 1,
    // 1234, 3, 12} reads as 3 games, 1 peg, 41.1 seconds, 3 stars and 12 moves. The last case
    // stores 9 stars and expects 3, the most a line shows.
    struct Case {
        const BoardLayout& layout;
        StatsRecord record;
        Stats::LineTexts want;
    } cases[] = {
        {layout, {}, {.board = layout.shortname, .games = "0", .pegs = "", .moves = "", .time = "", .stars = 0}},
        {layout, {3, 1, 1234, 3, 12}, {layout.shortname, "3", "1", "12", "41.1", 3}},
        // Games left before the end count nothing but the number of games.
        {layout, {2, 0, 0, 0, 0}, {layout.shortname, "2", "", "", "", 0}},
        {unnamed, {1, 4, 95, 0, 9}, {layout.name, "1", "4", "9", "3.1", 0}},
        {layout, {1, 1, 30, 9, 1}, {layout.shortname, "1", "1", "1", "1.0", 3}},
    };
    for (const Case& c : cases) {
        const Stats::LineTexts got = Stats::lineTexts(c.layout, c.record);
        SCOPED_TRACE(c.want.board + " " + c.want.games);
        EXPECT_EQ(got.board, c.want.board);
        EXPECT_EQ(got.games, c.want.games);
        EXPECT_EQ(got.pegs, c.want.pegs);
        EXPECT_EQ(got.moves, c.want.moves);
        EXPECT_EQ(got.time, c.want.time);
        EXPECT_EQ(got.stars, c.want.stars);
    }
}

// Every screen shows a time in ticks the same way: seconds, cut to tenths.
TEST(SecondsText, TicksAreSecondsCutToTenthsLikeThePlayClock) {
    // Thirty ticks make a second and the rest is cut, not rounded: 1259 / 30 is 41.97 and must
    // read 41.9. A negative count reads as 0.0.
    const std::pair<int, const char*> cases[] = {
        {0, "0.0"},      {1, "0.0"},      {29, "0.9"},   {30, "1.0"},     {45, "1.5"},        {361, "12.0"},
        {370, "12.3"},   {1234, "41.1"},  {1235, "41.1"}, {1259, "41.9"}, {1290, "43.0"},     {3000, "100.0"},
        {-5, "0.0"},     {300000, "10000.0"},
    };
    for (const auto& [ticks, want] : cases) EXPECT_EQ(secondsText(ticks), want) << ticks;
}

class StatsTest : public ScrollScreenFixture {
protected:
    // ASSERT macros need a void function, so a missing screen is only noted here and null is
    // returned. Callers therefore check the pointer themselves before using it.
    Stats* enter() {
        go(Stats::NAME);
        Stats* s = current<Stats>();
        EXPECT_NE(s, nullptr);
        return s;
    }
    // Null when no line has that key. The pointer leads into the screen's own lines, so look it up
    // again after a reset has rebuilt them.
    const Stats::Line* line(Stats& s, const std::string& key) {
        for (const Stats::Line& l : s.lines())
            if (l.key == key) return &l;
        return nullptr;
    }
    // Played statistics and counters, as a player would have after a while.
    void play() {
        // Two boards get records, and the object count after a reset relies on exactly that
        // number. The counters below differ from one another and from zero, so a mix-up between
        // cleared and kept ones shows.
        USR->data->stats[kPlayed] = {3, 1, 1234, 3, 12};
        USR->data->stats["triangle15_12345"] = {5, 2, 900, 2, 11};
        USR->data->playCount = 5;
        USR->data->overCount = 7;
        USR->data->playCountPersist = 9;
        USR->data->achieves[0] = 4;
        USR->data->wantMusic = false;
    }
    // An ASSERT that fails in here leaves only this helper; the calling test runs on.
    void pressReset(Stats& s) {
        ASSERT_TRUE(s.resetButton());
        tapOn(s.resetButton()->object().get());
        ASSERT_TRUE(engine->native().alertShowing());
    }
};

TEST_F(StatsTest, ListShowsEveryBoardAndAFinishedBoardsRecord) {
    play();
    Stats* s = enter();
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(static_cast<int>(s->lines().size()), BoardLayouts::count());
    EXPECT_EQ(s->lines().front().key, BoardLayouts::at(1)->key);

    const Stats::Line* played = line(*s, kPlayed);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(textOf(played->board), BoardLayouts::byKey(kPlayed)->shortname);
    EXPECT_EQ(textOf(played->games), "3");
    EXPECT_EQ(textOf(played->pegs), "1");
    EXPECT_EQ(textOf(played->moves), "12");
    EXPECT_EQ(textOf(played->time), "41.1");
    ASSERT_TRUE(played->stars);
    // The picture's frame is one more than the stars: three stars give frame 4, none gives frame
    // 1. An unplayed board therefore still has its star picture, though its pegs, moves and time
    // are absent.
    EXPECT_EQ(played->stars->frame(), 4);
    // Right-aligned columns end at their x.
    EXPECT_NEAR(played->time->contentBounds().xMax, 460, 1);
    EXPECT_NEAR(played->board->contentBounds().xMin, 20, 1);

    const Stats::Line* never = line(*s, kNeverPlayed);
    ASSERT_NE(never, nullptr);
    EXPECT_EQ(textOf(never->games), "0");
    EXPECT_FALSE(never->pegs);
    EXPECT_FALSE(never->moves);
    EXPECT_FALSE(never->time);
    ASSERT_TRUE(never->stars);
    EXPECT_EQ(never->stars->frame(), 1);

    // One board a line, 26 units apart, all inside the scrolling list.
    for (std::size_t i = 1; i < s->lines().size(); ++i)
        EXPECT_DOUBLE_EQ(s->lines()[i].games->y - s->lines()[i - 1].games->y, 26);
    // Title and rows share the list as parent, so they scroll together.
    EXPECT_EQ(s->lines().front().games->parent(), s->list().get());
    EXPECT_EQ(s->title()->parent(), s->list().get());
}

TEST_F(StatsTest, DraggingHoldsTheListBetweenItsLimitsAndHidesTheArrowDeepDown) {
    Stats* s = enter();
    ASSERT_NE(s, nullptr);
    DragScroller& scroller = *s->scroller();
    plat::Group& list = *s->list();
    plat::Container& arrow = *s->arrow()->box();
    const double backTop = s->backButton()->object()->contentBounds().yMin;
    const double height = engine->display().metrics().actualContentHeight;
    EXPECT_DOUBLE_EQ(scroller.upper(), 0);
    // The height cancels out: the limit is the top of the back button, less the list's height,
    // less 120.
    EXPECT_NEAR(scroller.lower(), height - (list.height() + (height - backTop) + 120), 0.5);
    // The list must have more than 300 units to travel, or the drags to -200 and -300 below would
    // be stopped short by the limit.
    ASSERT_LT(scroller.lower(), -300);

    drag(240, 500, 300);
    EXPECT_DOUBLE_EQ(list.y, -200);
    EXPECT_TRUE(arrow.isVisible);
    drag(240, 500, 400);
    EXPECT_DOUBLE_EQ(list.y, -300);
    EXPECT_FALSE(arrow.isVisible);
    frames(10);  // no glide after the release
    EXPECT_DOUBLE_EQ(list.y, -300);

    // Two pulls of 700 each ask for more than the list can travel, so it must stop exactly at the
    // limit. The same two pulls the other way must end at 0.
    drag(240, 700, 0);
    drag(240, 700, 0);
    EXPECT_DOUBLE_EQ(list.y, scroller.lower());
    drag(240, 100, 800);
    drag(240, 100, 800);
    EXPECT_DOUBLE_EQ(list.y, 0);
    EXPECT_TRUE(arrow.isVisible);
}

TEST(DragScrollerTest, LowerLimitLeavesRoomForTheButtons) {
    // screen 800 high, buttons from 700: the bottom band is 100 + 120.
    EXPECT_DOUBLE_EQ(DragScroller::lowerLimit(500, 800, 800, 700), 0);
    // 580 plus the band of 220 fills the 800 exactly, so nothing scrolls. One unit more gives -1,
    // and 1200 gives 800 - 1420 = -620. The 500 above would come to +80 and is held at 0.
    EXPECT_DOUBLE_EQ(DragScroller::lowerLimit(580, 800, 800, 700), 0);
    EXPECT_DOUBLE_EQ(DragScroller::lowerLimit(581, 800, 800, 700), -1);
    EXPECT_DOUBLE_EQ(DragScroller::lowerLimit(1200, 800, 800, 700), -620);
}

TEST_F(StatsTest, ResetAsksAndNoOrADismissalKeepsEverything) {
    play();
    // Saved first, so the file already holds the played records and can be compared whole after
    // each answer.
    ASSERT_TRUE(USR->save());
    const std::string before = settingsFile();
    // 1 taps "No"; 0 closes the alert without choosing a button.
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        Stats* s = enter();
        ASSERT_NE(s, nullptr);
        console();
        pressReset(*s);

        // The question, word for word, with "No" before "Yes".
        std::vector<std::string> shown;
        for (const plat::Text* t : alertTexts()) shown.push_back(t->text());
        // A text that isn't shown yields shown.size(), so being below the size means being
        // present. "No" needs no such check: standing before a present "Yes" proves it.
        const auto at = [&](const char* text) { return std::find(shown.begin(), shown.end(), text) - shown.begin(); };
        ASSERT_LT(at("RESET PROGRESS"), static_cast<long>(shown.size()));
        ASSERT_LT(at("WARNING!!  Reset ALL progress??"), static_cast<long>(shown.size()));
        ASSERT_LT(at("Yes"), static_cast<long>(shown.size()));
        EXPECT_LT(at("No"), at("Yes"));

        if (answer == 1) tapOn(alertText("No"));
        else engine->native().cancelAlert();
        frames(2);
        EXPECT_FALSE(engine->native().alertShowing());
        EXPECT_NE(console().find("#KWBN# RIS"), std::string::npos);
        EXPECT_EQ((USR->data->stats[kPlayed]), (StatsRecord{3, 1, 1234, 3, 12}));
        EXPECT_EQ(USR->data->playCount, 5);
        EXPECT_EQ(settingsFile(), before);
        EXPECT_EQ(textOf(line(*s, kPlayed)->games), "3");
        // Leaves the screen so that the next pass enters it again.
        go("scene.Options");
    }
}

TEST_F(StatsTest, YesClearsTheStatisticsSavesAndRebuildsTheScreen) {
    play();
    Stats* s = enter();
    ASSERT_NE(s, nullptr);
    // Scrolled down with the arrow hidden before the reset; otherwise the later checks for the top
    // position and a visible arrow would pass even if nothing had been rebuilt.
    drag(240, 700, 100);
    ASSERT_LT(s->list()->y, -250);
    ASSERT_FALSE(s->arrow()->box()->isVisible);
    const int objects = engine->display().liveObjects();
    const int launches = USR->data->launchCount;

    pressReset(*s);
    tapOn(alertText("Yes"));
    frames(2);
    EXPECT_FALSE(engine->native().alertShowing());

    // In memory and in the saved file: statistics and their counters gone,
    // the settings and the lifetime counters kept.
    for (const auto& [key, record] : USR->data->stats) EXPECT_EQ(record, StatsRecord{}) << key;
    // Parsed without exceptions: broken text gives a discarded value, which the is_object check
    // turns into an ordinary test failure.
    const nlohmann::json saved = nlohmann::json::parse(settingsFile(), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["playCount"], 0);
    EXPECT_EQ(saved["overCount"], 0);
    EXPECT_EQ(saved["achieves"], nlohmann::json(std::vector<int>(10, 0)));
    EXPECT_EQ(saved["stats"][kPlayed], nlohmann::json({0, 0, 0, 0, 0}));
    EXPECT_EQ(saved["stats"].size(), static_cast<std::size_t>(BoardLayouts::count()));
    EXPECT_EQ(saved["playCountPersist"], 9);
    EXPECT_EQ(saved["launchCount"], launches);
    EXPECT_EQ(saved["wantMusic"], false);

    // The screen anew: zero games everywhere, back at the top, arrow bobbing.
    ASSERT_EQ(current<Stats>(), s);
    ASSERT_EQ(static_cast<int>(s->lines().size()), BoardLayouts::count());
    for (const Stats::Line& l : s->lines()) {
        EXPECT_EQ(textOf(l.games), "0") << l.key;
        EXPECT_FALSE(l.pegs) << l.key;
    }
    EXPECT_DOUBLE_EQ(s->list()->y, 0);
    EXPECT_TRUE(s->arrow()->box()->isVisible);
    EXPECT_TRUE(s->arrow()->isAnimating());
    // Nothing of the old screen is left behind.
    EXPECT_EQ(engine->display().liveObjects(), objects - 2 * 3);  // the two boards' PEGS, MOVES and TIME
    // The new list drags.
    drag(240, 500, 300);
    EXPECT_DOUBLE_EQ(s->list()->y, -200);
}

TEST_F(StatsTest, AnAnswerAfterTheScreenHasGoneStillDoesWhatWasAsked) {
    play();
    Stats* s = enter();
    ASSERT_NE(s, nullptr);
    // Opens the question directly and leaves it unanswered while the scene goes away.
    s->askReset();
    go("scene.Options");
    // The scene is gone from here on, so s must not be used again; the checks below read only the
    // user data and the file.
    ASSERT_EQ(storyboard->getScene(Stats::NAME), nullptr);
    // Buttons count from 1 in the order shown, so 2 is "Yes".
    ASSERT_TRUE(engine->native().answerAlert(2));
    frames(2);
    EXPECT_EQ((USR->data->stats[kPlayed]), StatsRecord{});
    const nlohmann::json saved = nlohmann::json::parse(settingsFile(), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["stats"][kPlayed], nlohmann::json({0, 0, 0, 0, 0}));
}

TEST_F(StatsTest, BackButtonGoesToOptionsAndBackKeyToInfo) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Stats* s = enter();
        ASSERT_NE(s, nullptr);
        if (byKey) key("back");
        else tapOn(s->backButton()->object().get());
        EXPECT_EQ(storyboard->getCurrentSceneName(), byKey ? "scene.Info" : "scene.Options");
        frames(10);
    }
}

TEST_F(StatsTest, LeavingTakesEverythingAlong) {
    // The counts are taken in the options scene because the test ends there too; only then can
    // equal numbers mean that the statistics screen left nothing behind.
    go("scene.Options");
    frames(5);
    const int objects = engine->display().liveObjects();
    const int transitions = engine->transitions().liveTransitions();
    const int listeners = engine->events().liveFrameListeners();
    Stats* s = enter();
    ASSERT_NE(s, nullptr);
    frames(5);
    // Shows that the screen was really counting frames and animating, without which the equal
    // counts at the end would prove little.
    EXPECT_GT(s->frameCount(), 0);
    EXPECT_TRUE(s->arrow()->isAnimating());
    tapOn(s->backButton()->object().get());
    frames(10);
    ASSERT_EQ(storyboard->getCurrentSceneName(), "scene.Options");
    EXPECT_EQ(engine->display().liveObjects(), objects);
    EXPECT_EQ(engine->transitions().liveTransitions(), transitions);
    EXPECT_EQ(engine->events().liveFrameListeners(), listeners);
}

}  // namespace
