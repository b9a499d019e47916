#include "dialog/GameOver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "LayoutTable.h"
#include "core/ShadowText.h"

#include "game/Solver.h"
#include "scene/AdCut.h"
#include "scene/PlayFixture.h"
#include "scene/Redo.h"

namespace {

class GameOverTest : public PlayFixture {
protected:
    // Plays a game to its end and waits until the overlay has entered.
    GameOver* finish(bool toOnePeg) {
        startGame();
        if (toOnePeg)
            playToOnePeg();
        else
            playFirstJumpsToTheEnd();
        EXPECT_TRUE(Game->isOver());
        EXPECT_TRUE(waitForOverlay(GameOver::NAME, 200));
        return gameOver();
    }
    std::string text(const plat::Ref<plat::Text>& t) const { return t ? t->text() : "<none>"; }
    bool shown(const plat::Ref<plat::Image>& img) const { return static_cast<bool>(img); }
    // Records that make the coming game set no record of any kind.
    void unbeatableRecords() {
        StatsRecord& r = USR->data->stats[BoardLayouts::DEFAULT_KEY];
        r = {3, 1, 1, 3, 1};
    }
    // An ad wanted (sixth game, long since the last) and loaded.
    void adDue() {
        USR->data->playCountPersist = 10;
        ADM->lastAdTime = nowSeconds - 1000;
        net->loaded = true;
    }
};

class GameOverAudioTest : public GameOverTest {
protected:
    bool withAudio() const override { return true; }
};

// One time, one format: the overlay's best time reads as the board list and
// the statistics screen read it, tenths included.
TEST_F(GameOverTest, BestTimeShowsItsTenthsEvenForWholeSeconds) {
    const std::pair<int, const char*> cases[] = {{1290, "43.0"}, {370, "12.3"}, {1259, "41.9"}};
    for (const auto& [ticks, want] : cases) {
        SCOPED_TRACE(ticks);
        USR->data->stats[BoardLayouts::DEFAULT_KEY] = {1, 2, ticks, 2, 9};
        storyboard->showOverlay(GameOver::NAME, {.effect = "fade",
                                                 .time = 10,
                                                 .params = {{"layout", BoardLayouts::DEFAULT_KEY}},
                                                 .isModal = true});
        ASSERT_TRUE(waitForOverlay(GameOver::NAME));
        EXPECT_EQ(text(gameOver()->recordLines()[2]), std::string("BEST TIME:  ") + want);
        storyboard->hideOverlay({.effect = "fade", .time = 10});
        ASSERT_TRUE(waitForNoOverlay());
    }
}

// The first finished game on a board sets every record at once.
TEST_F(GameOverAudioTest, OnePegLeftShowsTheResultTheRecordsAndThreeBadges) {
    GameOver* over = finish(true);
    ASSERT_NE(over, nullptr);
    const PlayData& p = over->playData();
    EXPECT_EQ(p.score, 1);
    EXPECT_TRUE(over->applause());
    EXPECT_EQ(AUD->activeSongId(), "gameover");
    EXPECT_EQ(text(over->scoreText()), "SCORE: 1");
    ASSERT_TRUE(over->stars());
    EXPECT_EQ(over->stars()->frame(), 4) << "threestar3";

    const StatsRecord r = *data().stats.find(BoardLayouts::DEFAULT_KEY);
    EXPECT_EQ(r.bestScore, 1);
    EXPECT_EQ(text(over->newBestText()), "NEW BEST SCORE");
    EXPECT_EQ(text(over->recordLines()[0]), "BEST SCORE:  1");
    EXPECT_EQ(text(over->recordLines()[1]), "BEST MOVES:  " + std::to_string(r.bestMoves));
    EXPECT_EQ(text(over->recordLines()[2]), "BEST TIME:  " + secondsText(r.bestTicks));

    using A = GameOver::Award;
    for (A a : {A::Score, A::Moves, A::Time}) {
        EXPECT_TRUE(shown(over->badge(a)));
        EXPECT_TRUE(shown(over->glow(a)));
        EXPECT_TRUE(over->glow(a)->additive);
    }
    // One column for the two small badges, beside the longer line.
    EXPECT_DOUBLE_EQ(over->badge(A::Moves)->x, over->badge(A::Time)->x);
    const plat::Text& moves = *over->recordLines()[1];
    const plat::Text& time = *over->recordLines()[2];
    const double longer = std::max(moves.x + moves.width(), time.x + time.width());
    // 28 beside the line, but never past the screen's right edge (480).
    EXPECT_DOUBLE_EQ(over->badge(A::Moves)->x, std::min(longer + 28, 480.0 - 24));
    frames(30);  // the entrance has ended
    EXPECT_DOUBLE_EQ(over->badge(A::Score)->alpha, 1);
    EXPECT_DOUBLE_EQ(over->badge(A::Score)->xScale, 1);
    EXPECT_NEAR(over->glow(A::Score)->alpha, 0.3, 1e-9);
    EXPECT_FALSE(over->isTahdahPending());
    EXPECT_TRUE(over->thumbnail());
    EXPECT_TRUE(screenshot("gameover.png"));
}

// Nothing drawn off the screen: a two-digit score's badge moves in as far as
// it takes on the phone and the tablet, and the tablet's wide capture moves
// right until its frame is on the screen.
TEST_F(GameOverTest, BadgeAndThumbnailStayOnTheScreen) {
    struct Device {
        const char* name;
        int width, height;
    };
    for (const Device& d : {Device{"phone", 540, 960}, Device{"tablet", 768, 1024}}) {
        SCOPED_TRACE(d.name);
        dropGame();
        startEngine({.seed = 5, .pixelWidth = d.width, .pixelHeight = d.height});
        makeGame();
        startGame();
        storyboard->showOverlay(GameOver::NAME,
                                {.effect = "fade",
                                 .time = 10,
                                 .params = {{"layout", BoardLayouts::DEFAULT_KEY}, {"score", 12}, {"isBestScore", true}},
                                 .isModal = true});
        ASSERT_TRUE(waitForOverlay(GameOver::NAME));
        frames(30);  // the badge has dropped in
        const plat::Image* badge = gameOver()->badge(GameOver::Award::Score).get();
        ASSERT_NE(badge, nullptr);
        const plat::Bounds b = badge->contentBounds();
        EXPECT_NEAR(b.xMax, screen->maxX, 1e-9) << "moved in exactly as far as it takes";
        EXPECT_NEAR(b.width(), 96, 1e-9);
        const plat::Text* score = gameOver()->scoreText().get();
        EXPECT_GT(score->x + score->width() + 44 + 48, screen->maxX) << "the case needs a nudge";
        storyboard->hideOverlay({.effect = "fade", .time = 10});
        ASSERT_TRUE(waitForNoOverlay());

        playToOnePeg();
        ASSERT_TRUE(waitForOverlay(GameOver::NAME, 200));
        frames(10);
        const plat::Group* thumb = gameOver()->thumbnail().get();
        ASSERT_TRUE(thumb && thumb->numChildren() == 2);
        const plat::Bounds t = thumb->contentBounds();
        EXPECT_GE(t.xMin, screen->minX - 1e-9);
        // Where it fits it stays where it belongs: a quarter of the width less 16.
        EXPECT_DOUBLE_EQ(thumb->x, std::max(screen->width / 4 - 16, t.width() / 2));
    }
}

// Everything on the overlay of a one-peg game that set all three records,
// on a 480 x 853 phone and a 480 x 640 tablet, once the entrance has ended.
TEST_F(GameOverTest, LayoutTable) {
    using layout::At;
    using layout::Row;
    // The thumbnail's centre: a quarter of the width less 16, or nudged in.
    // The tablet's capture is 480 x 640: 280 high it is 210 wide on a frame
    // 214 wide, which at 104 would start 3 left of the screen.
    for (const auto& [d, thumbX] : {std::pair{PHONE, 480 / 4.0 - 16}, std::pair{TABLET, 107.0}}) {
        SCOPED_TRACE(d.name);
        restartOn(d);
        GameOver* over = finish(true);
        ASSERT_NE(over, nullptr);
        frames(30);
        const plat::DisplayObject& view = *over->view;
        const double cy = d.h / 2;
        layout::expectLayout(view, {
            Row{.shows = "images/background.jpg", .x = 240, .y = cy, .w = 480, .h = 380, .alpha = 0.9},
            Row{.shows = "dialogtop", .x = 240, .y = cy - 190, .w = 480, .h = 16},
            Row{.shows = "dialogbot", .x = 240, .y = cy + 190, .w = 480, .h = 16},
            Row{.shows = "SCORE: 1", .x = 230, .y = cy - 138, .fontSize = 48, .at = At::Left},
            Row{.shows = "threestar3", .x = 105, .y = cy - 150},
            Row{.shows = "redo64", .x = 240, .y = cy + 190 - 140},
            Row{.shows = "list64", .x = 320, .y = cy + 190 - 140},
            Row{.shows = "home64", .x = 400, .y = cy + 190 - 140},
            Row{.shows = "Change settings", .fontSize = 32},
            Row{.shows = "Change settings", .x = 230, .y = cy + 190 - 140 + 32 + 6, .at = At::TopLeft, .whole = true},
        });
        const plat::DisplayObject* score = layout::find(view, "SCORE: 1");
        ASSERT_NE(score, nullptr);
        const plat::Bounds s = score->contentBounds();
        // The words for the rosettes, midway between the score and the records.
        ASSERT_TRUE(over->newBestText());
        EXPECT_EQ(over->newBestText()->text(), "NEW BEST SCORE");
        const plat::Bounds firstRecord = over->recordLines()[0]->contentBounds();
        layout::expectPlaced(*over->newBestText(),
                             Row{.x = 230, .y = (s.yMax + firstRecord.yMin) / 2, .fontSize = 22, .at = At::Left});
        EXPECT_TRUE(screenshot(std::string("newbest-gameover-") + d.name + ".png"));
        // The record lines: 30 apart, the middle one 72 below the score text.
        const std::array<plat::Ref<plat::Text>, 3>& lines = over->recordLines();
        const char* labels[3] = {"BEST SCORE:  ", "BEST MOVES:  ", "BEST TIME:  "};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(labels[i]);
            ASSERT_TRUE(lines[i]);
            EXPECT_EQ(lines[i]->text().rfind(labels[i], 0), 0u);
            layout::expectPlaced(*lines[i], Row{.x = 230, .y = s.yMax + 72 + 30.0 * (i - 1), .fontSize = 28, .at = At::Left});
        }
        // The badges: the big one 44 beside the score, the two small ones in one
        // column beside the longer of their lines, each nudged in to stay on the
        // screen; each glow on its badge.
        using A = GameOver::Award;
        // 28 beside the longer line, nudged in to stay on the 480-wide screen.
        const double column = std::min(std::max(lines[1]->contentBounds().xMax, lines[2]->contentBounds().xMax) + 28, 480.0 - 24);
        auto midY = [](const plat::Bounds& b) { return (b.yMin + b.yMax) / 2; };
        struct Badge {
            A award;
            double x, y, size, glow;
        };
        for (const Badge& b : {Badge{A::Score, std::min(s.xMax + 44, 480.0 - 48), midY(s) - 10, 96, 160},
                               Badge{A::Moves, column, midY(lines[1]->contentBounds()) + 4, 48, 80},
                               Badge{A::Time, column, midY(lines[2]->contentBounds()) + 4, 48, 80}}) {
            SCOPED_TRACE(static_cast<int>(b.award));
            ASSERT_TRUE(over->badge(b.award) && over->glow(b.award));
            const double y = b.y;
            layout::expectPlaced(*over->badge(b.award), Row{.x = b.x, .y = y, .w = b.size, .h = b.size, .alpha = 1, .scale = 1});
            const plat::Image& glow = *over->glow(b.award);
            EXPECT_DOUBLE_EQ(glow.w, b.glow);
            EXPECT_DOUBLE_EQ(glow.h, b.glow);
            EXPECT_NEAR(glow.alpha, 0.3, 1e-9);
            EXPECT_TRUE(glow.additive);
            layout::expectPlaced(glow, Row{.x = b.x, .y = y});
        }
        // The thumbnail: 280 high on a frame 2 wider all round, centred a
        // quarter of the way across less 16, 16 below the centre.
        const plat::Group* thumb = over->thumbnail().get();
        ASSERT_TRUE(thumb && thumb->numChildren() == 2);
        layout::expectPlaced(*thumb->child(1), Row{.x = thumbX, .y = cy + 16, .w = 280 * 480 / d.h, .h = 280});
        layout::expectPlaced(*thumb->child(0), Row{.x = thumbX, .y = cy + 16, .h = 284});
        EXPECT_NEAR(thumb->child(0)->contentBounds().xMax - thumb->child(0)->contentBounds().xMin,
                    thumb->child(1)->contentBounds().xMax - thumb->child(1)->contentBounds().xMin + 4, 0.01);
        // The settings text's shadow: grey 0.2 at alpha 0.5.
        const ShadowText* settings = over->settingsText();
        ASSERT_TRUE(settings && settings->shad);
        EXPECT_NEAR(settings->shad->fill.r, 0.2, 1e-6);
        EXPECT_NEAR(settings->shad->alpha * settings->shad->fill.a, 0.5, 1e-6);
        layout::expectPlaced(*over->panel()->dimTop, Row{.y = cy - 190, .alpha = 0.5, .at = At::Bottom});
        layout::expectPlaced(*over->panel()->dimBottom, Row{.y = cy + 190, .alpha = 0.5, .at = At::Top});
    }
}

// Each glow turns a degree a frame and pulses by a tenth about every 4.2 s:
// the score's and the time's turn one way, the moves' the other.
TEST_F(GameOverTest, GlowsTurnAndPulseFrameByFrame) {
    startGame();
    playToOnePeg();
    ASSERT_TRUE(waitFor([&] { return gameOver() != nullptr; }, 200));
    using A = GameOver::Award;
    for (int f : {40, 100}) {
        SCOPED_TRACE(f);
        while (gameOver()->frameCount() < f) frames(1);
        const double pulse = 0.1 * std::sin(0.05 * f);
        EXPECT_NEAR(gameOver()->glow(A::Score)->rotation, f % 360, 1e-9);
        EXPECT_NEAR(gameOver()->glow(A::Score)->xScale, 1 + pulse, 1e-9);
        EXPECT_NEAR(gameOver()->glow(A::Moves)->rotation, -(f % 360), 1e-9);
        EXPECT_NEAR(gameOver()->glow(A::Moves)->yScale, 1 - pulse, 1e-9);
        EXPECT_NEAR(gameOver()->glow(A::Time)->rotation, f % 360, 1e-9);
        EXPECT_NEAR(gameOver()->glow(A::Time)->xScale, 1 - pulse, 1e-9);
    }
}

// 200 ms after the overlay is made, over 700 ms, in-quintic: the glow comes
// up to 0.3 and the badge shrinks from four times its size as it appears.
TEST_F(GameOverTest, AwardsEnterAfterTheirDelayWithInQuinticEasing) {
    startGame();
    playToOnePeg();
    ASSERT_TRUE(waitFor([&] { return gameOver() != nullptr; }, 200));
    using A = GameOver::Award;
    for (int frame = 0; frame <= 28; ++frame) {
        SCOPED_TRACE(frame);
        const double t = frame * 1000.0 / 30;
        const double p = std::clamp((t - 200) / 700, 0.0, 1.0), e = p * p * p * p * p;
        EXPECT_NEAR(gameOver()->glow(A::Score)->alpha, 0.3 * e, 1e-6);
        EXPECT_NEAR(gameOver()->badge(A::Score)->alpha, e, 1e-6);
        EXPECT_NEAR(gameOver()->badge(A::Score)->xScale, 4 - 3 * e, 1e-6);
        EXPECT_NEAR(gameOver()->badge(A::Time)->xScale, 4 - 3 * e, 1e-6);
        frames(1);
    }
}

// What the mixer plays, from the first jump of a one-peg game to the
// fanfare 600 ms after the overlay is made.
TEST_F(GameOverAudioTest, WhatPlaysFromTheFirstJumpToTheFanfare) {
    startGame();
    Solver solver(Game->board()->layout());
    const std::vector<Move> moves = solver.solution(solver.startPegs(1));
    ASSERT_FALSE(moves.empty());
    playMove(moves.front());
    EXPECT_TRUE(effectPlaying("jump"));
    for (size_t i = 1; i < moves.size(); ++i) playMove(moves[i]);
    ASSERT_TRUE(Game->isOver());
    EXPECT_TRUE(effectPlaying("victory")) << "the last jump ends the game";
    EXPECT_FALSE(effectPlaying("applause"));
    ASSERT_TRUE(waitFor([&] { return gameOver() != nullptr; }, 200));
    EXPECT_TRUE(effectPlaying("applause")) << "one peg left: applause as the overlay enters";
    EXPECT_EQ(AUD->activeSongId(), "gameover");
    frames(17);  // 566 ms
    EXPECT_FALSE(effectPlaying("tahdah"));
    frames(1);  // 600 ms
    EXPECT_TRUE(effectPlaying("tahdah"));
}

// A peg that cannot jump says so; a press on a button clicks.
TEST_F(GameOverAudioTest, ABadMoveAndAButtonPress) {
    startGame();
    const std::vector<Move> moves = Game->board()->getListOfPossibleMoves();
    int stuck = 0;
    for (int p = 2; p <= 15 && !stuck; ++p)
        if (std::none_of(moves.begin(), moves.end(), [p](const Move& m) { return m.from == p; })) stuck = p;
    ASSERT_NE(stuck, 0);
    tapPosition(stuck);
    frames(1);
    EXPECT_EQ(effectsPlaying(), std::vector<std::string>{"badmove"});
    touch(plat::TouchPhase::Began, 40, 40);  // the pause button, pressed
    frames(1);
    EXPECT_TRUE(effectPlaying("menuclick")) << "the sound \"click\"";
}

TEST_F(GameOverTest, NoRecordNoBadgesAndNoTahdah) {
    unbeatableRecords();
    GameOver* over = finish(false);
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->isTahdahPending());
    frames(30);
    using A = GameOver::Award;
    for (A a : {A::Score, A::Moves, A::Time}) {
        EXPECT_FALSE(shown(over->badge(a)));
        EXPECT_FALSE(shown(over->glow(a)));
    }
    EXPECT_FALSE(over->newBestText()) << "no record, no words";
    EXPECT_EQ(text(over->recordLines()[0]), "BEST SCORE:  1");
    EXPECT_EQ(text(over->recordLines()[1]), "BEST MOVES:  1");
    EXPECT_EQ(text(over->recordLines()[2]), "BEST TIME:  0.0");
    const int score = over->playData().score;
    EXPECT_EQ(text(over->scoreText()), "SCORE: " + std::to_string(score));
    EXPECT_FALSE(over->applause());
    ASSERT_TRUE(over->stars());
    EXPECT_EQ(over->stars()->frame(), Implementation::resultFor(score).stars + 1);
}

// A tie on the best score that is faster sets the time record alone.
TEST_F(GameOverTest, ATieThatIsFasterGetsOnlyTheTimeBadge) {
    StatsRecord& r = USR->data->stats[BoardLayouts::DEFAULT_KEY];
    r = {1, 1, 100000, 3, 1};
    GameOver* over = finish(true);
    ASSERT_NE(over, nullptr);
    using A = GameOver::Award;
    EXPECT_TRUE(shown(over->badge(A::Time)));
    EXPECT_FALSE(shown(over->badge(A::Score)));
    EXPECT_FALSE(shown(over->badge(A::Moves)));
    EXPECT_TRUE(over->isTahdahPending());
    EXPECT_EQ(text(over->newBestText()), "NEW BEST TIME");
}

// The words name the records set; a best score brings the others along.
TEST_F(GameOverTest, TheNewBestLineNamesTheRecordsSet) {
    struct Case {
        bool score, moves, time;
        const char* words;
    } cases[] = {
        {true, true, true, "NEW BEST SCORE"},  {false, true, true, "NEW BEST MOVES AND TIME"},
        {false, true, false, "NEW BEST MOVES"}, {false, false, true, "NEW BEST TIME"},
        {false, false, false, "<none>"},
    };
    startGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        storyboard->showOverlay(GameOver::NAME, {.effect = "fade",
                                                 .time = 10,
                                                 .params = {{"layout", BoardLayouts::DEFAULT_KEY},
                                                            {"score", 2},
                                                            {"isBestScore", c.score},
                                                            {"isBestMoves", c.moves},
                                                            {"isBestTime", c.time}},
                                                 .isModal = true});
        ASSERT_TRUE(waitForOverlay(GameOver::NAME));
        EXPECT_EQ(text(gameOver()->newBestText()), c.words);
        storyboard->hideOverlay({.effect = "fade", .time = 10});
        ASSERT_TRUE(waitForNoOverlay());
    }
}

TEST_F(GameOverTest, WithoutStarsDrawnThereIsNoStarPicture) {
    USR->data->wantDrawStars = false;
    GameOver* over = finish(true);
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(over->stars());
}

// Shown on the 61st frame after the end; the panel unfolds, then the
// thumbnail of the final board fades in.
TEST_F(GameOverTest, TimelineFromTheEndingJumpToTheThumbnail) {
    startGame();
    playToOnePeg();
    ASSERT_TRUE(waitFor([&] { return gameOver() != nullptr; }, 200));
    EXPECT_EQ(Game->ticksSinceGameOver(), 61);
    EXPECT_EQ(traced("OVR"), (std::vector<std::string>{"createScene()", "willEnterScene()"}));
    const DialogPanel* panel = gameOver()->panel();
    EXPECT_LT(panel->panel->yScale, 1);
    frames(7);
    EXPECT_DOUBLE_EQ(panel->panel->yScale, 1);
    EXPECT_FALSE(gameOver()->thumbnail()) << "not before the overlay has entered";
    ASSERT_TRUE(waitFor([&] { return countTraced("OVR", "enterScene()") == 1; }));
    const plat::Group* thumb = gameOver()->thumbnail().get();
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->numChildren(), 2) << "frame and image";
    const auto* image = dynamic_cast<const plat::Image*>(thumb->child(1));
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(image->h * image->yScale, 280, 1e-9);
    EXPECT_NEAR(thumb->child(0)->height(), 284, 1e-9);
    EXPECT_DOUBLE_EQ(thumb->x, screen->width / 4 - 16);
    frames(7);
    EXPECT_DOUBLE_EQ(thumb->alpha, 1);
    EXPECT_EQ(countTraced("END", "thumbnail shown"), 1);
}

TEST_F(GameOverTest, AMissingCaptureLeavesTheThumbnailOut) {
    startGame();
    playToOnePeg();
    ASSERT_TRUE(waitFor([&] { return gameOver() != nullptr; }, 200));
    std::filesystem::remove(engine->files().path("endgame.jpg", plat::BaseDir::Temporary));
    ASSERT_TRUE(waitForOverlay(GameOver::NAME));
    frames(10);
    ASSERT_TRUE(gameOver()->thumbnail());
    EXPECT_EQ(gameOver()->thumbnail()->numChildren(), 0);
    EXPECT_EQ(countTraced("END", "no capture to show"), 1);
    EXPECT_EQ(text(gameOver()->scoreText()), "SCORE: 1");
}

TEST_F(GameOverTest, AnAbsentRecordCountsAsAnEmptyGame) {
    startGame();
    storyboard->showOverlay(GameOver::NAME, {.effect = "fade", .time = 300, .isModal = true});
    ASSERT_TRUE(waitForOverlay(GameOver::NAME));
    GameOver* over = gameOver();
    EXPECT_EQ(text(over->scoreText()), "SCORE: 0");
    EXPECT_EQ(over->stars()->frame(), 1);
    EXPECT_EQ(text(over->recordLines()[0]), "BEST SCORE:  0");
    EXPECT_FALSE(over->isTahdahPending());
}

// The back key restarts the board with a 500 ms fade, never through an ad.
TEST_F(GameOverTest, BackKeyRestartsThroughTheRestartSceneWithoutAnAd) {
    adDue();
    GameOver* over = finish(false);
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->adDecision().wantToShowAd);
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(storyboard->getCurrentSceneName(), Redo::NAME);
    frames(13);  // 433 ms: the restart scene is still fading in over the result
    EXPECT_NE(gameOver(), nullptr);
    ASSERT_TRUE(waitForScene(Play::NAME));
    EXPECT_EQ(net->shows, 0);
    EXPECT_EQ(countTraced("ADC", "createScene()"), 0);
    EXPECT_EQ(data().playCount, 2);
    EXPECT_EQ(data().overCount, 1) << "the finished game was recorded once";
}

// With an ad wanted and loaded at the press, every control goes through
// the ad cut scene to its own target.
TEST_F(GameOverTest, EveryControlLeavesThroughTheAdWhenOneIsDue) {
    struct Case {
        const char* control;  // a button's frame, or "settings"
        const char* trace;
        const char* target;
    };
    for (const Case& c : {Case{"redo64", "onRedoPress", Redo::NAME}, Case{"list64", "onListPress", "scene.Select"},
                          Case{"home64", "onHomePress", "scene.Title"},
                          Case{"settings", "onHomePress", "scene.Options"}}) {
        SCOPED_TRACE(c.control);
        restart();
        adDue();
        GameOver* over = finish(false);
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(traced("OVR.AD").back(), "wantToShowAd=true ableToShowAd=true");
        if (std::string(c.control) == "settings")
            tapOn(*over->settingsText()->group);
        else
            tap(over->button(c.control));
        EXPECT_EQ(countTraced("OVR", c.trace), 1);
        EXPECT_EQ(storyboard->getCurrentSceneName(), AdCut::NAME);
        ASSERT_TRUE(waitFor([&] { return net->shows == 1; }));
        net->close();
        ASSERT_TRUE(waitFor([&] { return countTraced("ADC", "nextScene() " + std::string(c.target)) == 1; }));
        ASSERT_TRUE(waitForScene(std::string(c.target) == Redo::NAME ? Play::NAME : c.target));
    }
}

TEST_F(GameOverTest, WithoutAnAdEachControlGoesStraightToItsTarget) {
    struct Case {
        const char* control;
        const char* target;
    };
    for (const Case& c : {Case{"list64", "scene.Select"}, Case{"settings", "scene.Options"}}) {
        SCOPED_TRACE(c.control);
        restart();
        GameOver* over = finish(false);
        ASSERT_NE(over, nullptr);
        if (std::string(c.control) == "settings")
            tapOn(*over->settingsText()->group);
        else
            tap(over->button(c.control));
        EXPECT_EQ(storyboard->getCurrentSceneName(), c.target);
        // The panel folds away while the next screen fades in over it.
        ASSERT_TRUE(waitForScene(c.target));
        EXPECT_EQ(gameOver(), nullptr);
        EXPECT_EQ(play(), nullptr);
        EXPECT_EQ(traced("OVR").back(), "destroyScene()");
    }
}

}  // namespace
