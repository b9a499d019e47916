// The board list through the real game, headless: the rows and their
// records, taps and drags, the remembered scroll position, the ways back.
#include "scene/Select.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "TitleFlowFixture.h"
#include "core/Screen.h"
#include "core/StatsRecord.h"
#include "core/UserData.h"
#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/Implementation.h"
#include "platform/Engine.h"

namespace {

// Reaches the list as a player does, from the title, and aims taps by screen position. The list
// exists only until the change to the next scene has ended, and offset() and rowY() use it
// unchecked, so take positions and keys from it before leaving.
class SelectTest : public TitleFlowFixture {
protected:
    // From the title's play button to the list, settled.
    Select* openList() {
        frames(15);  // the play button has flown in
        tapAt(240, 0.55 * engine->display().metrics().actualContentHeight);
        settle();
        EXPECT_EQ(current(), Select::NAME);
        // Throws because an EXPECT would let the test run on into offset() and rowY() with a null
        // list.
        if (!list()) throw std::runtime_error("no board list");
        return list();
    }
    Select* list() const { return dynamic_cast<Select*>(storyboard->getScene(Select::NAME)); }
    double offset() const { return list()->scroller()->panel->y; }
    // The centre line on screen of board row k (1-based) at the current
    // offset: below the header and the today row, as high as a board row.
    double rowY(int k) const {
        // A row's y is its centre line, hence the half row. With a header of height h and an
        // offset of -200, row 2 lies at h + 120 + 120 + 60 - 200 = h + 100.
        return list()->headerHeight() + 120 + (k - 1) * 120 + 120 / 2 + offset();
    }
    void tapBackButton() { tapAt(40, screen->safe.minY + 40); }
    // Reads the file anew on each call, so it shows what has really been written. A missing or
    // broken file gives a discarded value here, and value() on that throws, which fails the test.
    nlohmann::json stored() const {
        std::ifstream in(std::filesystem::path(files.path("docs", plat::BaseDir::Documents)) / "settings.bin");
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The texts of a row, top to bottom as built.
    static std::vector<std::string> texts(const Select::Row& row) {
        // The tests address these by position: name, number, "BEST:", then left, moves and
        // seconds. A text added to the row in between shifts them.
        std::vector<std::string> out;
        for (const auto& child : row.group->children())
            if (child->kind() == plat::Kind::Text) out.push_back(static_cast<plat::Text&>(*child).text());
        return out;
    }
    // Takes the first sprite of the row for the stars, so a sprite built before them would be
    // returned instead. Null when the row has none.
    static const plat::Sprite* stars(const Select::Row& row) {
        for (const auto& child : row.group->children())
            if (child->kind() == plat::Kind::Sprite) return static_cast<plat::Sprite*>(child.get());
        return nullptr;
    }
};

TEST_F(SelectTest, BestLinesForRecordedAndUnplayedBoards) {
    struct Case {
        StatsRecord stats;
        Select::BestLines expected;
    };
    // Times are ticks at 30 a second: 45 / 30 = 1.5, and 1234 / 30 = 41.13 is shown as 41.1. A
    // default record gives question marks, not zeroes.
    const Case cases[] = {
        {{}, {"? left", "? moves", "? seconds"}},
        {{.games = 4, .bestScore = 1, .bestTicks = 45, .bestStars = 3, .bestMoves = 11},
         {"1 left", "11 moves", "1.5 seconds"}},
        {{.games = 1, .bestScore = 5, .bestTicks = 1234, .bestStars = 0, .bestMoves = 7},
         {"5 left", "7 moves", "41.1 seconds"}},
        // 5.87 seconds: cut to 5.8 like the game-over overlay, not rounded to 5.9.
        {{.games = 1, .bestScore = 3, .bestTicks = 176, .bestStars = 1, .bestMoves = 8},
         {"3 left", "8 moves", "5.8 seconds"}},
    };
    for (const Case& c : cases) {
        const Select::BestLines got = Select::bestLines(c.stats);
        EXPECT_EQ(got.left, c.expected.left);
        EXPECT_EQ(got.moves, c.expected.moves);
        EXPECT_EQ(got.time, c.expected.time);
    }
}

TEST_F(SelectTest, ListsEveryBoardWithItsRecords) {
    // Set before the list opens, so that the rows are built with this record in place.
    USR->data->stats["triangle12_2343"] = {.games = 2, .bestScore = 2, .bestTicks = 45, .bestStars = 2, .bestMoves = 9};
    Select* s = openList();
    ASSERT_NE(s, nullptr);
    const auto& rows = s->rows();
    // Row 0 is a spacer under the header with no layout key. It makes the index in rows() agree
    // with the 1-based BoardLayouts::at().
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(BoardLayouts::count()) + 1);
    EXPECT_EQ(rows[0].i, 0);
    EXPECT_TRUE(rows[0].layoutKey.empty());
    EXPECT_DOUBLE_EQ(s->headerHeight(), std::ceil(screen->safe.minY + 40 + 32 + 20));
    // The extra row here is the today row, which is not part of rows(); the spacer is covered by
    // the header height.
    EXPECT_DOUBLE_EQ(s->scroller()->getHeight(), s->headerHeight() + 120.0 * (BoardLayouts::count() + 1));

    const BoardLayout* first = BoardLayouts::at(1);
    EXPECT_EQ(rows[1].layoutKey, first->key);
    EXPECT_EQ(texts(rows[1]), (std::vector<std::string>{first->name, std::to_string(first->n), "BEST:", "? left",
                                                        "? moves", "? seconds"}));
    ASSERT_NE(stars(rows[1]), nullptr);
    EXPECT_EQ(stars(rows[1])->frame(), 1) << "no stars yet";

    ASSERT_EQ(rows[2].layoutKey, "triangle12_2343");
    const std::vector<std::string> second = texts(rows[2]);
    ASSERT_EQ(second.size(), 6u);
    EXPECT_EQ(second[3], "2 left");
    EXPECT_EQ(second[4], "9 moves");
    EXPECT_EQ(second[5], "1.5 seconds");
    // The frame is the number of stars plus one: 2 stars show frame 3, none shows frame 1.
    EXPECT_EQ(stars(rows[2])->frame(), 3);
    for (std::size_t k = 1; k < rows.size(); ++k) EXPECT_DOUBLE_EQ(rows[k].group->y, rowY(static_cast<int>(k)));
}

// Today's board heads the list in a row of its own; the catalogue follows
// unchanged, one row further down.
TEST_F(SelectTest, TodayRowHeadsTheListAndPlaysItsOwnHole) {
    startToTitle({.seed = 11, .today = "2027-01-04"}, {"scene.Options"});
    USR->data->starthole = "choose";
    // Two days in a row with one peg left make a streak of 2. The 3 left today neither lengthens
    // it nor resets it.
    USR->data->daily.record(*CalendarDate::parse("2027-01-02"), 1);
    USR->data->daily.record(*CalendarDate::parse("2027-01-03"), 1);
    USR->data->daily.record(*CalendarDate::parse("2027-01-04"), 3);
    Select* s = openList();
    const Select::TodayRow& today = s->todayRow();
    ASSERT_TRUE(today.group);
    EXPECT_EQ(today.heading->text(), "TODAY \u00b7 CROSS 16 (X6/3) \u00b7 hole 6 \u00b7 par 8");
    EXPECT_EQ(today.status->text(), "STREAK 2 \u00b7 TODAY 3 LEFT");
    EXPECT_EQ(today.longest->text(), "LONGEST STREAK 2");
    EXPECT_DOUBLE_EQ(today.group->y, s->headerHeight() + 60);
    // The catalogue's first row: its own texts, right below.
    const Select::Row& first = s->rows()[1];
    EXPECT_EQ(first.layoutKey, "xhourglass10");
    EXPECT_EQ(texts(first), (std::vector<std::string>{"EXTENDED HOURGLASS 10 (G3/2+)", "10", "BEST:", "? left",
                                                      "? moves", "? seconds"}));
    EXPECT_DOUBLE_EQ(first.group->y, s->headerHeight() + 120 + 60);

    const std::string layoutBefore = USR->data->layout;
    // Left of the middle, on the row itself: its arrow is a target of its own and opens the streak
    // page instead.
    tapAt(200, s->headerHeight() + 60);
    settle();
    ASSERT_EQ(current(), "scene.Play");
    ASSERT_NE(Game->board(), nullptr);
    EXPECT_EQ(Game->playData->layout, "cross16_23632");
    EXPECT_EQ(Game->board()->startHole(), 6) << "the day's hole, whatever the option says";
    EXPECT_EQ(USR->data->starthole, "choose");
    EXPECT_EQ(USR->data->layout, layoutBefore);
    EXPECT_EQ(stored().value("layout", std::string()), layoutBefore) << "the stored board stays";
}

TEST_F(SelectTest, TodayRowArrowOpensTheStreakPageAndACatalogueRowPlaysAsTheOptionsSay) {
    startToTitle({.seed = 11, .today = "2027-01-04"}, {"scene.Options"});
    Select* s = openList();
    const plat::Bounds arrow = s->todayRow().arrow->contentBounds();
    tapAt((arrow.xMin + arrow.xMax) / 2, (arrow.yMin + arrow.yMax) / 2);
    settle();
    EXPECT_EQ(current(), "scene.Daily");
    pressBack();
    settle();
    ASSERT_EQ(current(), Select::NAME);
    // Today's board pinned once, a row of the catalogue afterwards plays as
    // the options say.
    if (Game) Game->pinStart({"cross16_23632", 6});
    // Had the pin outlived this tap, the game would open cross16_23632 at hole 6 rather than the
    // tapped board at hole 1.
    tapAt(240, rowY(1));
    settle();
    ASSERT_EQ(current(), "scene.Play");
    EXPECT_EQ(Game->playData->layout, "xhourglass10");
    EXPECT_EQ(Game->board()->startHole(), 1);
    EXPECT_FALSE(Game->pinnedStart());
}

TEST_F(SelectTest, TapOnARowPicksThatBoardAndStartsAGame) {
    openList();
    const std::string key = list()->rows()[2].layoutKey;
    const double y = rowY(2);
    tapAt(240, y);
    // The new scene is current as soon as the change is asked for, so the choice and the file are
    // checked without letting it settle.
    EXPECT_EQ(current(), "scene.Play");
    EXPECT_EQ(USR->data->layout, key);
    EXPECT_EQ(stored().value("layout", std::string()), key) << "saved at once";
}

TEST_F(SelectTest, DragIsNotATap) {
    openList();
    const std::string before = USR->data->layout;
    // Starts on a board row, so a press wrongly taken for a tap would change the layout. The list
    // follows the finger by the whole 200.
    drag(240, rowY(3), rowY(3) - 200);
    frames(2);
    EXPECT_EQ(current(), Select::NAME);
    EXPECT_EQ(USR->data->layout, before);
    EXPECT_DOUBLE_EQ(offset(), -200);
}

TEST_F(SelectTest, BackButtonKeepsTheScrollPosition) {
    openList();
    drag(240, 700, 400);
    ASSERT_DOUBLE_EQ(offset(), -300);
    tapBackButton();
    EXPECT_EQ(current(), "scene.Title");
    EXPECT_DOUBLE_EQ(USR->data->scrolly, -300);
    EXPECT_DOUBLE_EQ(stored().value("scrolly", 0.0), -300);
    // Lets the change end, so that the list is built anew and has to take its offset from the user
    // data.
    settle();
    openList();
    EXPECT_DOUBLE_EQ(offset(), -300);
}

TEST_F(SelectTest, BackKeyLeavesWithoutStoringTheOffset) {
    openList();
    drag(240, 700, 400);
    tapBackButton();  // stores -300
    settle();
    openList();
    // Brings the list from -300 back to 0, so the offset on screen differs from the stored one and
    // a wrong store by the back key would show.
    drag(240, 400, 700);
    ASSERT_DOUBLE_EQ(offset(), 0);
    backKey();
    EXPECT_EQ(current(), "scene.Title");
    EXPECT_DOUBLE_EQ(USR->data->scrolly, -300);
    settle();
    openList();
    EXPECT_DOUBLE_EQ(offset(), -300) << "the offset of the last back button or row tap";
}

TEST_F(SelectTest, RowTapStoresTheOffsetForTheNextVisit) {
    openList();
    drag(240, 700, 300);
    // The rows have moved up by 400, which puts row 6 at the header height + 720 + 60 - 400, or
    // 380 below the header.
    tapAt(240, rowY(6));
    ASSERT_EQ(current(), "scene.Play");
    EXPECT_DOUBLE_EQ(stored().value("scrolly", 0.0), -400);
}

TEST_F(SelectTest, SavedOffsetBeyondTheListIsClamped) {
    USR->data->scrolly = -1e6;
    Select* s = openList();
    EXPECT_DOUBLE_EQ(offset(), s->scroller()->minScrollY);
    // Makes sure the list is longer than the screen; otherwise the limit would be 0 and the clamp
    // would prove little.
    EXPECT_LT(s->scroller()->minScrollY, 0);
}

TEST_F(SelectTest, HeaderTapsStayOnTheScreen) {
    openList();
    // The spacer row at the top, and a board row scrolled up under the header.
    tapAt(240, list()->headerHeight() / 2);
    frames(2);
    EXPECT_EQ(current(), Select::NAME);
    // Row 2 now has its centre at the header height + 300 - 360, which is 60 above the header's
    // lower edge. The two asserts keep the tap both under the header and on the screen.
    list()->scroller()->scrollTo(-360);
    const double underHeader = rowY(2);
    ASSERT_LT(underHeader, list()->headerHeight());
    ASSERT_GT(underHeader, 0);
    const std::string before = USR->data->layout;
    tapAt(300, underHeader);
    frames(2);
    EXPECT_EQ(current(), Select::NAME) << "a hidden row is not opened";
    EXPECT_EQ(USR->data->layout, before);
    EXPECT_DOUBLE_EQ(USR->data->scrolly, -360) << "the spacer takes the offset in memory";
}

TEST_F(SelectTest, ScrollHintHidesPast250AndComesBack) {
    Select* s = openList();
    plat::Container* box = s->arrowBox().get();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible);
    s->scroller()->scrollTo(-251);
    frames(1);
    EXPECT_FALSE(box->isVisible);
    // The hint hides below -250 and shows above it, while -250 itself keeps the last state. That
    // is why the value is tried twice, once coming from -251 and once from -249.
    s->scroller()->scrollTo(-250);
    frames(1);
    EXPECT_FALSE(box->isVisible) << "at exactly -250 nothing changes";
    s->scroller()->scrollTo(-249);
    frames(1);
    EXPECT_TRUE(box->isVisible);
    s->scroller()->scrollTo(-250);
    frames(1);
    EXPECT_TRUE(box->isVisible);
}

TEST_F(SelectTest, ScrollHintBobsAndItsPressOpensNothing) {
    Select* s = openList();
    plat::Container* box = s->arrowBox().get();
    const double y0 = screen->safe.maxY - 40;
    // y grows downwards, so lowest is the topmost point reached. As it starts at y0, the check on
    // it fails if the box ever rises above its place of rest.
    double lowest = y0, highest = y0, largest = 1;
    for (int n = 0; n < 46; ++n) {  // two 750 ms cycles
        frames(1);
        lowest = std::min(lowest, box->y);
        highest = std::max(highest, box->y);
        largest = std::max(largest, box->xScale);
    }
    EXPECT_NEAR(highest - y0, 10, 0.5) << "10 down at the middle of each cycle";
    EXPECT_DOUBLE_EQ(lowest, y0) << "and back to where it started";
    EXPECT_NEAR(largest, 1.05, 0.01);
    tapAt(box->x, box->y);
    frames(2);
    EXPECT_EQ(current(), Select::NAME);
}

}  // namespace

namespace {

TEST_F(SelectTest, BackKeyWhileTheListArrivesIsSwallowed) {
    frames(15);
    tapAt(240, 0.55 * engine->display().metrics().actualContentHeight);
    // Two frames are too few for the change to end, so the key arrives while touches are still
    // blocked. It must neither return to the title nor quit the game.
    frames(2);
    ASSERT_TRUE(storyboard->isTouchBlocked());
    backKey();
    EXPECT_EQ(current(), Select::NAME);
    EXPECT_FALSE(engine->quitRequested());
    settle();
    EXPECT_EQ(current(), Select::NAME);
    EXPECT_EQ(storyboard->getScene("scene.Title"), nullptr) << "the change went through to its end";
    backKey();
    EXPECT_EQ(current(), "scene.Title");
}

// A second row tap while the change to play runs: once at the same row, and
// once where a row lies far below the screen (a window's letterbox bar maps
// touches there). Both are swallowed; the game arrives once, unharmed.
TEST_F(SelectTest, SecondRowTapDuringTheChangeToPlayIsIgnored) {
    openList();
    // Worked out before the first tap, from the list at rest: the header height + 120 + 39 * 120 +
    // 60, far beyond the lower edge.
    const double farBelow = rowY(40);
    ASSERT_GT(farBelow, 2 * engine->display().metrics().contentHeight);
    tapAt(240, rowY(2));
    ASSERT_TRUE(storyboard->isTouchBlocked());
    frames(1);
    tapAt(240, rowY(2));
    frames(1);
    tapAt(240, farBelow);
    // Checked both during the change and after it, since a swallowed tap could also do its harm
    // once the game arrives.
    EXPECT_EQ(engine->unhandledErrors(), 0);
    EXPECT_TRUE(waitForScene("scene.Play"));
    EXPECT_EQ(engine->unhandledErrors(), 0);
    EXPECT_EQ(storyboard->getScene(Select::NAME), nullptr) << "the list went at the end of the change";
}

}  // namespace

namespace {

// A list dropped without its destroyScene (the object simply goes) still
// releases every row cleanly.
TEST_F(SelectTest, DroppedWithoutDestroySceneReleasesItsRows) {
    const int objects = engine->display().liveObjects();
    {
        // Made by hand, outside the scene manager, so nothing calls destroyScene for it. The view
        // has to be set first, because createScene builds the rows into it.
        Select loose;
        loose.view = engine->display().newGroup(engine->display().stage());
        loose.createScene({});
        ASSERT_EQ(loose.rows().size(), static_cast<std::size_t>(BoardLayouts::count()) + 1);
        // The view goes while the list still holds its rows; the list itself goes at the closing
        // brace. The count is compared only after both, so an object that outlives them shows up
        // as a surplus.
        loose.view->removeSelf();
    }
    EXPECT_EQ(engine->display().liveObjects(), objects);
}

}  // namespace
