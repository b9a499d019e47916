// Files that arrive after start-up, as the browser build sends them: the
// title comes first, the songs start when they land, and the board list
// waits for its sheet. The whole game headless, told that files are to come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/CacheManager.h"
#include "core/Screen.h"
#include "platform/LateAssets.h"

namespace {

TEST(LateAssets, ListenersRunOnceAfterArrivalAndTheFetchStartsOnce) {
    plat::LateAssets late;
    std::vector<std::string> log;
    EXPECT_FALSE(late.waiting());
    EXPECT_EQ(late.whenIn([&] { log.push_back("never"); }), 0) << "nothing is to come natively";
    late.request();
    late.expect([&] { log.push_back("fetch"); });
    EXPECT_TRUE(late.waiting());
    const int a = late.whenIn([&] { log.push_back("a"); });
    const int b = late.whenIn([&] { log.push_back("b"); });
    late.whenIn([&] { log.push_back("c"); });
    late.cancel(b);
    late.request();
    late.request();
    late.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"fetch"})) << "nothing runs before arrival";
    late.arrived();
    EXPECT_TRUE(late.waiting()) << "in, but not yet told on the frame";
    late.dispatch();
    late.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"fetch", "a", "c"}));
    EXPECT_FALSE(late.waiting());
    EXPECT_NE(a, 0);
}

class LateAssetsGameTest : public GameFixture {
protected:
    // Starts the game told that files are to come; the title is waited for
    // by each test, since it comes before them.
    void SetUp() override {
        beforeStartup = [this] { engine->lateAssets().expect([this] { ++requests; }); };
        startToTitle({.seed = 5}, {"scene.Play", "scene.Options"});
    }
    int requests = 0;
    plat::Audio& audio() { return engine->audio(); }
    static constexpr int kTitleSongChannel = 3;
};

TEST_F(LateAssetsGameTest, TheTitleComesFirstTheSongStartsWhenItLandsAndTheListWaitsForItsSheet) {
    EXPECT_EQ(requests, 1) << "asked for once the title is up";
    EXPECT_EQ(audio().clipOn(kTitleSongChannel), "") << "no song before its file";
    EXPECT_FALSE(audio().isChannelPlaying(0)) << "nothing plays";
    ASSERT_TRUE(CSH);
    EXPECT_FALSE(CSH->layoutSheet);
    const std::string early = console();
    EXPECT_EQ(early.find("cannot open song"), std::string::npos) << early;
    EXPECT_EQ(early.find("missing images/layoutsheet.png"), std::string::npos) << early;

    tapAt(240, 0.55 * engine->display().metrics().actualContentHeight);
    frames(60);
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Title") << "the list waits for its files";
    EXPECT_NE(console().find("the board list waits for its files"), std::string::npos);
    EXPECT_EQ(requests, 1);

    engine->lateAssets().arrived();
    ASSERT_TRUE(waitForScene("scene.Select"));
    EXPECT_TRUE(CSH->layoutSheet) << "the sheet is loaded as it lands";
    EXPECT_NE(audio().clipOn(kTitleSongChannel).find("zadudivo_title"), std::string::npos);
    EXPECT_TRUE(audio().isChannelPlaying(kTitleSongChannel)) << "the title song starts when it lands";
    EXPECT_FALSE(audio().isChannelPlaying(1) || audio().isChannelPlaying(2)) << "the other songs wait, paused";
    EXPECT_EQ(requests, 1);
}

// Sound effects come with the title: the first button press is heard.
TEST_F(LateAssetsGameTest, EffectsPlayBeforeTheLaterFilesLand) {
    tapAt(40, screen->safe.maxY - 40);  // the gear: a click, then the options
    bool clicked = false;
    for (int ch = 4; ch <= 32; ++ch)
        clicked = clicked || audio().clipOn(ch).find("menuclick") != std::string::npos;
    EXPECT_TRUE(clicked);
    EXPECT_TRUE(engine->lateAssets().waiting());
}

}  // namespace
