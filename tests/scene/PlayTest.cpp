#include "scene/Play.h"

#include "scene/PlayFixture.h"

namespace {

class PlayTest : public PlayFixture {
protected:
    double pauseButtonY() const { return play()->pauseButton()->object()->y; }
    double shownY() const { return screen->safe.minY + Play::PAUSE_BUTTON_SHOWN_Y; }
    double hiddenY() const { return screen->minY + Play::PAUSE_BUTTON_HIDDEN_Y; }
};

class PlayAudioTest : public PlayTest {
protected:
    bool withAudio() const override { return true; }
    bool songPlaying(const std::string& id) const {
        const AudioManager::Song* s = AUD->song(id);
        return s && engine->audio().isChannelPlaying(s->channel);
    }
};

TEST_F(PlayTest, PauseButtonStaysOutOfSightUntilTheEntranceEndsThenSlidesDown) {
    storyboard->gotoScene(Play::NAME, {.effect = "fadeOver", .time = 200});
    ASSERT_NE(play(), nullptr);
    for (int i = 0; i < 5; ++i) {
        frames(1);
        EXPECT_DOUBLE_EQ(pauseButtonY(), hiddenY()) << "frame " << i;
    }
    ASSERT_TRUE(waitFor([&] { return countTraced("PLA", "enterScene()") == 1; }));
    EXPECT_FALSE(play()->pauseButton()->disabled);
    frames(7);  // 200 ms
    EXPECT_DOUBLE_EQ(pauseButtonY(), shownY());
    EXPECT_DOUBLE_EQ(play()->pauseButton()->object()->alpha, Play::PAUSE_BUTTON_ALPHA);
    EXPECT_EQ(traced("PLA"), (std::vector<std::string>{"createScene()", "willEnterScene()", "enterScene()"}));
    EXPECT_EQ(data().playCount, 1) << "the game is counted as it begins";
}

TEST_F(PlayTest, PauseStopsTheClockAndResumeGoesOnFromTheSameTick) {
    startGame();
    playMove(Game->board()->getListOfPossibleMoves().front());
    frames(10);
    const int before = Game->playData->ticks;
    EXPECT_GT(before, 0);

    pauseWithButton();
    EXPECT_TRUE(PAU->isPlayPaused);
    EXPECT_TRUE(Game->isAwaitingResume());
    EXPECT_TRUE(play()->pauseButton()->disabled);
    const int atPause = Game->playData->ticks;
    frames(60);
    EXPECT_EQ(Game->playData->ticks, atPause);
    const int framesAtPause = Game->frameCount();
    frames(5);
    EXPECT_EQ(Game->frameCount(), framesAtPause);

    tap(paused()->button("play128"));
    ASSERT_TRUE(waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); }));
    EXPECT_FALSE(PAU->isPlayPaused);
    EXPECT_FALSE(play()->pauseButton()->disabled);
    const int afterResume = Game->playData->ticks;
    frames(3);
    EXPECT_EQ(Game->playData->ticks, afterResume + 3);
    EXPECT_LE(afterResume - atPause, 1) << "the clock went on from where it stood";
    frames(7);
    EXPECT_DOUBLE_EQ(pauseButtonY(), shownY());
}

// A suspended app (a phone call, an interstitial over the screen) gets no
// time: the game's clock stands still until the app is resumed.
TEST_F(PlayTest, TheClockStandsWhileTheAppIsSuspended) {
    startGame();
    playMove(Game->board()->getListOfPossibleMoves().front());
    frames(10);
    PAU->pauseApp();
    const int atSuspend = Game->playData->ticks;
    frames(60);
    EXPECT_EQ(Game->playData->ticks, atSuspend);
    PAU->resumeApp();
    frames(3);
    EXPECT_EQ(Game->playData->ticks, atSuspend + 3);
}

TEST_F(PlayAudioTest, PauseButtonPausesAudioButTheBackKeyDoesNot) {
    startGame();
    ASSERT_TRUE(waitFor([&] { return songPlaying("ingame"); }));

    pauseWithButton();
    EXPECT_FALSE(songPlaying("ingame"));
    tap(paused()->button("play128"));
    ASSERT_TRUE(waitFor([&] { return storyboard->getOverlayCount() == 0 && !storyboard->isTouchBlocked(); }));
    EXPECT_TRUE(songPlaying("ingame"));

    EXPECT_TRUE(pressBack());
    ASSERT_TRUE(waitForOverlay(Paused::NAME));
    EXPECT_TRUE(PAU->isPlayPaused);
    EXPECT_TRUE(songPlaying("ingame")) << "the back key leaves the music playing";
}

// Until the scene has entered there is no game to pause: an overlay shown
// then would be swept away by the end of the change.
TEST_F(PlayTest, BackKeyDuringTheEntranceIsSwallowed) {
    storyboard->gotoScene(Play::NAME, {.effect = "fadeOver", .time = 200});
    frames(2);
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(storyboard->getOverlayCount(), 0);
    ASSERT_TRUE(waitForScene(Play::NAME));
    EXPECT_FALSE(PAU->isPlayPaused);
    EXPECT_TRUE(pressBack());
    EXPECT_TRUE(waitForOverlay(Paused::NAME));
}

TEST_F(PlayTest, BackKeyOnThePauseOverlayDoesNothing) {
    startGame();
    EXPECT_TRUE(pressBack());
    ASSERT_TRUE(waitForOverlay(Paused::NAME));
    const Paused* first = paused();
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pressBack());
        frames(10);
    }
    EXPECT_EQ(storyboard->getOverlayCount(), 1);
    EXPECT_EQ(paused(), first) << "the same overlay, neither closed nor rebuilt";
    EXPECT_EQ(countTraced("POZ", "createScene()"), 1);
    EXPECT_TRUE(PAU->isPlayPaused);
}

TEST_F(PlayTest, PausingSoonAfterTheEndDelaysTheGameOverOverlay) {
    startGame();
    playFirstJumpsToTheEnd();
    frames(19);  // 20 frames after the end
    ASSERT_EQ(Game->ticksSinceGameOver(), 20);
    pauseWithButton();
    const int atPause = Game->ticksSinceGameOver();
    frames(120);
    EXPECT_EQ(Game->ticksSinceGameOver(), atPause);
    EXPECT_EQ(storyboard->getNamedOverlay(GameOver::NAME), nullptr);

    tap(paused()->button("play128"));
    int shownAfter = 0;
    ASSERT_TRUE(waitFor([&] {
        ++shownAfter;
        return storyboard->getNamedOverlay(GameOver::NAME) != nullptr;
    }));
    EXPECT_EQ(Game->ticksSinceGameOver(), 61);
    EXPECT_GE(shownAfter, 61 - atPause);
}

TEST_F(PlayTest, FromTheFortySixthFrameAfterTheEndThePauseButtonIsGone) {
    startGame();
    playFirstJumpsToTheEnd();
    ASSERT_TRUE(waitFor([&] { return Game->ticksSinceGameOver() == 45; }));
    EXPECT_FALSE(play()->pauseButton()->disabled);
    frames(1);
    EXPECT_TRUE(play()->pauseButton()->disabled);
    tapAt(Play::PAUSE_BUTTON_X, shownY());
    frames(3);
    EXPECT_EQ(storyboard->getNamedOverlay(Paused::NAME), nullptr);
    frames(7);
    EXPECT_DOUBLE_EQ(pauseButtonY(), hiddenY());
    ASSERT_TRUE(waitFor([&] { return storyboard->getNamedOverlay(GameOver::NAME) != nullptr; }));
    EXPECT_EQ(Game->ticksSinceGameOver(), 61) << "the game-over overlay was not held up";
}

TEST_F(PlayTest, LeavingTheSceneRecordsAndSaves) {
    startGame();
    playMove(Game->board()->getListOfPossibleMoves().front());
    storyboard->gotoScene("scene.Title", {.effect = "fadeOver", .time = 200});
    EXPECT_EQ(data().overCount, 1) << "recorded as the scene exits";
    EXPECT_TRUE(play()->pauseButton()->disabled);
    EXPECT_EQ(savedSettings()["overCount"], 1);
    ASSERT_TRUE(waitForScene("scene.Title"));
    EXPECT_EQ(play(), nullptr);
    EXPECT_FALSE(Game->exists());
    EXPECT_EQ(data().overCount, 1);
    EXPECT_EQ(traced("PLA").back(), "destroyScene()");
}

}  // namespace
