// SHARE on the game-over overlay: the result and its link onto the
// clipboard (a desktop has no share sheet) with a note on screen; today's
// game shares its date and counts for the day and for the board's records.
#include <gtest/gtest.h>

#include "core/SocialManager.h"
#include "core/Streak.h"
#include "game/ParTable.h"
#include "platform/services/DesktopNative.h"
#include "scene/PlayFixture.h"

namespace {

class ShareTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        SOC = std::make_unique<SocialManager>();
    }
    void TearDown() override {
        SOC.reset();
        PlayFixture::TearDown();
    }
    // The game's services anew on an engine whose date is `today`.
    void restartOnDay(const char* today) {
        dropGame();
        startEngine({.seed = 5, .today = today});
        makeGame();
    }
    const std::string& clipboard() const { return static_cast<plat::DesktopNative&>(engine->native()).clipboardText(); }
    GameOver* over() {
        EXPECT_TRUE(waitForOverlay(GameOver::NAME, 200));
        frames(10);
        return gameOver();
    }
};

TEST_F(ShareTest, AFinishedGameSharesItsBoardAndHoleThroughTheClipboardWithANote) {
    USR->data->layout = "xhourglass10";
    startGame();
    playFirstJumpsToTheEnd();
    GameOver* o = over();
    ASSERT_NE(o->share(), nullptr);
    ASSERT_TRUE(o->share()->label());
    EXPECT_EQ(o->share()->label()->text(), "SHARE");
    const PlayData& p = o->playData();
    tap(o->share()->button());
    frames(2);
    const std::string expected = "Vellora \u00b7 Extended Hourglass 10 \u00b7 hole 1 \u00b7 " + std::to_string(p.score) +
                                 " pegs \u00b7 " + std::to_string(p.moves) + (p.moves == 1 ? " move" : " moves") +
                                 " (par 7) \u00b7 ";
    EXPECT_EQ(clipboard().rfind(expected, 0), 0u) << clipboard();
    EXPECT_NE(clipboard().find(" s\nhttps://play.tallowreed.example/vellora/#board=xhourglass10&start=1"),
              std::string::npos)
        << clipboard();
    EXPECT_EQ(o->share()->label()->text(), "COPIED - PASTE TO SEND");
    EXPECT_LE(o->share()->label()->contentBounds().xMax, 480 - 10 + 0.5) << "the note stays on the panel";
    EXPECT_EQ(countTraced("SOC", "copied to the clipboard"), 1);
    frames(95);  // a little over three seconds
    EXPECT_EQ(o->share()->label()->text(), "SHARE");
    EXPECT_EQ(storyboard->getTopmostOverlayName(), GameOver::NAME) << "sharing leaves the overlay up";
}

TEST_F(ShareTest, TodaysGameCountsForTheDayAndTheBoardAndSharesItsDate) {
    restartOnDay("2027-01-04");  // today's board: CROSS 16, hole 6, par 8
    SOC = std::make_unique<SocialManager>();
    USR->data->starthole = "random";
    Game->pinStart({"cross16_23632", 6});
    startGame();
    ASSERT_EQ(Game->board()->startHole(), 6);
    for (const Move& m : ParTable::line("cross16_23632", 6)) playMove(m);
    GameOver* o = over();
    ASSERT_EQ(o->playData().score, 1);
    EXPECT_EQ(o->playData().dailyDate, "2027-01-04");
    EXPECT_EQ(USR->data->daily.pegsOn(*CalendarDate::parse("2027-01-04")), 1);
    EXPECT_EQ(USR->data->daily.current(*CalendarDate::parse("2027-01-04")), 1);
    EXPECT_EQ(USR->data->stats["cross16_23632"].games, 1) << "the board's own records too";
    EXPECT_EQ(USR->data->stats["cross16_23632"].bestScore, 1);
    EXPECT_EQ(USR->data->starthole, "random") << "the option stays";
    tap(o->share()->button());
    frames(2);
    EXPECT_EQ(clipboard().rfind("Vellora 2027-01-04 \u00b7 Cross 16 \u00b7 hole 6 \u00b7 1 peg \u00b7 8 moves (par 8) \u00b7 ", 0),
              0u)
        << clipboard();
    EXPECT_NE(clipboard().find("#board=cross16_23632&start=6"), std::string::npos);
}

// The same board and hole from another day's date, or played with the aids,
// leaves the streak alone.
TEST_F(ShareTest, OnlyTheDaysOwnBoardAndHoleWithoutAidsCountForTheDay) {
    struct Case {
        const char* what;
        int hole;
        bool practice;
    } cases[] = {{"another hole", 5, false}, {"with the aids", 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restartOnDay("2027-01-04");
        USR->data->wantPractice = c.practice;
        Game->pinStart({"cross16_23632", c.hole});
        startGame();
        for (const Move& m : ParTable::line("cross16_23632", c.hole)) playMove(m);
        GameOver* o = over();
        ASSERT_EQ(o->playData().score, 1);
        EXPECT_EQ(o->playData().dailyDate, "");
        EXPECT_TRUE(USR->data->daily.days.empty());
        EXPECT_EQ(o->share() != nullptr, !c.practice);
    }
}

// The day's screens on the phone and the tablet, kept in VELLORA_SHOTS when
// it is set: the list headed by today's row, the streak page, and today's
// result shared, with the note that it is on the clipboard.
TEST_F(ShareTest, TodaysScreensOnThePhoneAndTheTablet) {
    for (const Device& d : {PHONE, TABLET}) {
        SCOPED_TRACE(d.name);
        dropGame();
        startEngine({.seed = 5, .pixelWidth = d.pixelW, .pixelHeight = d.pixelH, .today = "2027-01-04"});
        makeGame();
        SOC = std::make_unique<SocialManager>();
        for (CalendarDate day{2026, 12, 14}; day < CalendarDate{2027, 1, 4}; day = day.plusDays(1))
            if (day != CalendarDate{2026, 12, 21}) USR->data->daily.record(day, day == CalendarDate{2026, 12, 27} ? 2 : 1);
        const std::string device = d.name;
        go("scene.Select");
        frames(30);
        EXPECT_TRUE(screenshot("daily-list-" + device + ".png"));
        go("scene.Daily");
        frames(30);
        EXPECT_TRUE(screenshot("daily-streak-" + device + ".png"));
        Game->pinStart({"cross16_23632", 6});
        startGame();
        for (const Move& m : ParTable::line("cross16_23632", 6)) playMove(m);
        GameOver* o = over();
        frames(30);
        tap(o->share()->button());
        frames(5);
        EXPECT_EQ(o->share()->label()->text(), "COPIED - PASTE TO SEND");
        EXPECT_TRUE(screenshot("daily-share-" + device + ".png"));
        EXPECT_EQ(USR->data->daily.current(CalendarDate{2027, 1, 4}), 8) << "the 27th had two pegs left";
    }
}

}  // namespace
