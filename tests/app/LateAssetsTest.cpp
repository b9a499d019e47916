// Files that arrive after start-up, as the browser build sends them: the
// title comes first, the songs start when they land, and the board list
// waits for its sheet. The whole game headless, told that files are to come.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/Screen.h"
#include "platform/LateAssets.h"

namespace {

namespace fs = std::filesystem;

// Checks late-arriving files at two levels: the LateAssets object alone, then the whole game run
// without some of its files. In the game tests the fixture moves those files aside before start-up
// and registers a fetch that only counts requests; land() later moves them back and reports the
// arrival. Listeners run on a dispatch after that report, so the game tests let frames pass before
// they look for songs, sheet or effects.
TEST(LateAssets, ListenersRunOnceAfterArrivalAndTheFetchStartsOnce) {
    plat::LateAssets late;
    std::vector<std::string> log;
    EXPECT_FALSE(late.waiting());
    // With nothing expected the callback is dropped, not kept for later: "never" must stay out of
    // the log to the end. The 0 returned means that no listener was registered.
    EXPECT_EQ(late.whenIn([&] { log.push_back("never"); }), 0) << "nothing is to come natively";
    // One request before expect() and two after it must still give a single "fetch" in the log.
    late.request();
    late.expect([&] { log.push_back("fetch"); });
    EXPECT_TRUE(late.waiting());
    const int a = late.whenIn([&] { log.push_back("a"); });
    const int b = late.whenIn([&] { log.push_back("b"); });
    late.whenIn([&] { log.push_back("c"); });
    // Cancels the middle listener, so the final log also shows that those on either side keep
    // their order.
    late.cancel(b);
    late.request();
    late.request();
    late.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"fetch"})) << "nothing runs before arrival";
    // Arrival only marks the files as in; the listeners run in the next dispatch, and the second
    // dispatch must not run them again.
    late.arrived();
    EXPECT_TRUE(late.waiting()) << "in, but not yet told on the frame";
    late.dispatch();
    late.dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"fetch", "a", "c"}));
    EXPECT_FALSE(late.waiting());
    EXPECT_NE(a, 0);
}

// A copy of the assets without the files the browser build sends after the
// title; land() puts them in and says so, as the page does.
class LateAssetsGameTest : public GameFixture {
protected:
    // The order matters: the reduced asset copy, the environment variable and the hook must all be
    // in place before startToTitle() brings the game up.
    void SetUp() override {
        assets_ = fs::temp_directory_path() / ("vellora-late-" + std::to_string(::getpid()));
        fs::remove_all(assets_);
        fs::create_directories(assets_);
        fs::copy(VELLORA_ASSET_DIR, assets_ / "assets", fs::copy_options::recursive);
        fs::create_directories(assets_ / "later");
        // Only the bare file name is kept in the flat "later" folder, so no two entries of kLater
        // may share one.
        for (const char* f : kLater) fs::rename(assets_ / "assets" / f, assets_ / "later" / fs::path(f).filename());
        ::setenv("VELLORA_ASSETS", (assets_ / "assets").c_str(), 1);
        // The fetch brings nothing in; it counts, and the files stay away until a test calls
        // land().
        beforeStartup = [this] { engine->lateAssets().expect([this] { ++requests; }); };
        startToTitle({.seed = 5}, {"scene.Play", "scene.Options"});
    }
    // The fixture is torn down first, while the asset folder it was started on still exists.
    void TearDown() override {
        GameFixture::TearDown();
        ::unsetenv("VELLORA_ASSETS");
        fs::remove_all(assets_);
    }
    // Files go back before arrived(), because listeners look for them once told. Call it once a
    // test: a second rename would find no source and throw.
    void land() {
        for (const char* f : kLater) fs::rename(assets_ / "later" / fs::path(f).filename(), assets_ / "assets" / f);
        engine->lateAssets().arrived();
    }
    // Searches the display tree depth first for an exact text. Only the text's own isVisible
    // counts, so a text inside a hidden group is still found.
    static bool showsText(const plat::DisplayObject& o, const std::string& text) {
        if (o.kind() == plat::Kind::Text && static_cast<const plat::Text&>(o).text() == text && o.isVisible) return true;
        if (const auto* g = dynamic_cast<const plat::Group*>(&o))
            for (const auto& child : g->children())
                if (showsText(*child, text)) return true;
        return false;
    }
    // Starts at channel 4 because the tests treat 1 to 3 as song channels; a match on part of the
    // clip's name is enough.
    bool effectOn(const char* name) {
        for (int ch = 4; ch <= 32; ++ch)
            if (audio().clipOn(ch).find(name) != std::string::npos) return true;
        return false;
    }
    // menuclick is not in this list, which is why the click can be heard before land().
    static constexpr const char* kLater[] = {
        "media/zadudivo_title_44k_48kbps_mono.mp3", "media/zadudivo_ingame_44k_48kbps_mono.mp3",
        "media/zadudivo_awards_44k_48kbps_mono.mp3", "media/jump_44k_64kbps_mono.mp3",
        "images/layoutsheet.png",                  "fonts/RobotoCondensed-Regular.ttf"};
    fs::path assets_;
    int requests = 0;
    plat::Audio& audio() { return engine->audio(); }
    static constexpr int kTitleSongChannel = 3;
};

TEST_F(LateAssetsGameTest, TheTitleComesFirstTheSongStartsWhenItLandsAndTheListWaitsForItsSheet) {
    EXPECT_EQ(requests, 1) << "asked for once the title is up";
    EXPECT_EQ(audio().clipOn(kTitleSongChannel), "") << "no song before its file";
    EXPECT_FALSE(audio().isChannelPlaying(0)) << "nothing plays";
    // Stops here if there is no cache manager, as the next line dereferences it.
    ASSERT_TRUE(CSH);
    EXPECT_FALSE(CSH->layoutSheet);
    const std::string early = console();
    EXPECT_EQ(early.find("cannot open song"), std::string::npos) << early;
    EXPECT_EQ(early.find("missing images/layoutsheet.png"), std::string::npos) << early;

    tapAt(240, 0.55 * engine->display().metrics().actualContentHeight);
    frames(60);
    // Sixty frames after the press the scene must be unchanged; the press is remembered, since
    // land() alone leads to the list below without another tap.
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Title") << "the list waits for its files";
    EXPECT_NE(console().find("the board list waits for its files"), std::string::npos);
    EXPECT_TRUE(showsText(engine->display().stage(), "Loading…")) << "the press is answered";
    EXPECT_TRUE(screenshot("title-waiting-for-the-list.png"));
    // The press while waiting must not start a second fetch.
    EXPECT_EQ(requests, 1);

    land();
    ASSERT_TRUE(waitForScene("scene.Select"));
    EXPECT_TRUE(CSH->layoutSheet) << "the sheet is loaded as it lands";
    EXPECT_EQ(console().find("missing"), std::string::npos);
    EXPECT_FALSE(showsText(engine->display().stage(), "Loading…"));
    EXPECT_NE(audio().clipOn(kTitleSongChannel).find("zadudivo_title"), std::string::npos);
    EXPECT_TRUE(audio().isChannelPlaying(kTitleSongChannel)) << "the title song starts when it lands";
    EXPECT_FALSE(audio().isChannelPlaying(1) || audio().isChannelPlaying(2)) << "the other songs wait, paused";
    EXPECT_EQ(requests, 1);
}

// The click comes with the title, so the first button press is heard; an
// effect that comes later loads when it lands.
TEST_F(LateAssetsGameTest, TheClickPlaysBeforeTheLaterFilesAndTheOthersAfter) {
    tapAt(40, screen->safe.maxY - 40);  // the gear: a click, then the options
    EXPECT_TRUE(effectOn("menuclick"));
    EXPECT_TRUE(engine->lateAssets().waiting());
    ASSERT_TRUE(AUD);
    // An effect whose file is missing gives an empty optional instead of a channel.
    EXPECT_FALSE(AUD->playSound("jump").has_value()) << "not there yet";
    land();
    // Four of the six late files are audio, so ten frames are enough at that rate.
    frames(10);  // decoded one a frame
    EXPECT_TRUE(AUD->playSound("jump").has_value());
    EXPECT_TRUE(effectOn("jump_44k"));
}

}  // namespace
