// The streak page: today's board, the streaks, and a month of results with
// a star for a day solved and the pegs left on any other day played.
#include "scene/Daily.h"

#include "LayoutTable.h"
#include "MenuFixture.h"
#include "core/Streak.h"
#include "game/Board.h"
#include "game/Implementation.h"

namespace {

using layout::At;
using layout::Row;

class DailyTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();  // today is 2027-01-04: CROSS 16, hole 6, par 8
        Streak& s = USR->data->daily;
        for (const auto& [day, pegs] : std::vector<std::pair<const char*, int>>{
                 {"2026-12-30", 2}, {"2026-12-31", 1}, {"2027-01-01", 1}, {"2027-01-02", 1}, {"2027-01-04", 3}})
            s.record(*CalendarDate::parse(day), pegs);
    }
    Daily* page() { return current<Daily>(); }
    const plat::DisplayObject& view() { return *page()->view; }
};

TEST_F(DailyTest, MonthCellsStartOnMondayWithTheResults) {
    const std::vector<Daily::Cell> cells =
        Daily::monthCells({2027, 1, 1}, {2027, 1, 4}, &USR->data->daily);
    ASSERT_EQ(cells.size(), 4u + 31u) << "January 2027 begins on a Friday";
    EXPECT_EQ(cells[3].day, 0);
    EXPECT_EQ(cells[4].day, 1);
    EXPECT_EQ(cells[4].pegs, 1);
    EXPECT_EQ(cells[6].pegs, std::nullopt) << "the 3rd was missed";
    EXPECT_EQ(cells[7].pegs, 3);
    EXPECT_TRUE(cells[7].today);
    EXPECT_FALSE(cells[6].today);
    EXPECT_EQ(Daily::monthCells({2027, 2, 1}, {2027, 1, 4}, nullptr).size(), 28u) << "February begins on a Monday";
    EXPECT_EQ(Daily::monthTitle(2026, 12), "DECEMBER 2026");
}

TEST_F(DailyTest, ShowsTheBoardTheStreaksAndTheMonth) {
    go(Daily::NAME);
    frames(20);
    layout::expectLayout(view(), {
        Row{.shows = "TODAY'S BOARD", .x = 240, .y = 32, .fontSize = 36},
        Row{.shows = "CROSS 16 (X6/3)", .x = 240, .y = 74, .fontSize = 20},
        Row{.shows = "HOLE 6  \u00b7  PAR 8  \u00b7  2027-01-04", .x = 240, .y = 100, .fontSize = 20},
        // The 3rd was missed: the streak of three ended, and today is not
        // solved yet.
        Row{.shows = "STREAK 0", .x = 130, .y = 142, .fontSize = 30},
        Row{.shows = "LONGEST 3", .x = 350, .y = 142, .fontSize = 30},
        Row{.shows = "JANUARY 2027", .x = 240, .y = 188, .fontSize = 28},
        Row{.shows = "MO", .x = 60, .y = 222, .fontSize = 16},
        Row{.shows = "SU", .x = 420, .y = 222, .fontSize = 16},
        // Solved on the 1st and 2nd (Friday and Saturday of the first row),
        // three pegs left today (Monday of the second row).
        // Columns 60 wide from x = 30; each mark a little right of centre.
        Row{.shows = "star32", .x = 306, .w = 28, .h = 28},
        Row{.shows = "star32", .x = 366, .nth = 1},
        Row{.shows = "3", .x = 66, .fontSize = 22, .nth = 1},  // after the day number 3
        Row{.shows = "back64", .x = 40, .y = 853 - 40},
        Row{.shows = "play64", .x = 440, .y = 853 - 40},
    });
    EXPECT_EQ(layout::find(view(), "star32", 2), nullptr) << "two days solved this month";

    // The month before: the 30th with two pegs left, the 31st solved.
    page()->showMonth(-1);
    frames(1);
    EXPECT_TRUE(layout::find(view(), "DECEMBER 2026"));
    EXPECT_TRUE(layout::find(view(), "2"));
    EXPECT_TRUE(layout::find(view(), "star32"));
    EXPECT_EQ(layout::find(view(), "star32", 1), nullptr);
    page()->showMonth(5);
    EXPECT_EQ(page()->monthOffset(), 0) << "no month after this one";
    page()->showMonth(-100);
    EXPECT_EQ(page()->monthOffset(), -Daily::MONTHS_BACK);
}

TEST_F(DailyTest, PlayPlaysTodaysBoardAndBackReturnsToTheList) {
    USR->data->starthole = "choose";
    go(Daily::NAME);
    frames(20);
    page()->onPlayPress();
    settle();
    ASSERT_EQ(storyboard->getCurrentSceneName(), "scene.Play");
    ASSERT_NE(Game->board(), nullptr);
    EXPECT_EQ(Game->playData->layout, "cross16_23632");
    EXPECT_EQ(Game->board()->startHole(), 6);
    go(Daily::NAME);
    frames(20);
    EXPECT_TRUE(pressBack());
    settle();
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Select");
}

TEST_F(DailyTest, TheTabletHasTheWholeMonthAboveTheButtons) {
    start(768, 1024);
    go(Daily::NAME);
    frames(20);
    // Six rows of days would end above the key line and the buttons.
    const plat::DisplayObject* key = layout::find(view(), "STAR: SOLVED TO ONE PEG   NUMBER: PEGS LEFT");
    ASSERT_NE(key, nullptr);
    const plat::DisplayObject* lastDay = layout::find(view(), "31");
    ASSERT_NE(lastDay, nullptr);
    EXPECT_LT(lastDay->contentBounds().yMax, key->contentBounds().yMin);
    EXPECT_LT(key->contentBounds().yMax, 640 - 40 - 32);
}

}  // namespace
