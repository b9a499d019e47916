// Start-up inside a headless engine: the key, lifecycle and resize handlers,
// the back key routed to the topmost scene, and the title's back-key hint.
#include "app/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>

#include "core/TestFiles.h"
#include "core/AdManager.h"
#include "core/AudioManager.h"
#include "core/PauseManager.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/storyboard.h"
#include "game/Preloader.h"
#include "platform/services/HouseAdNetwork.h"
#include "scene/Title.h"

namespace {

// Console output of the test, kept apart from the test runner's.
class CaptureCout {
public:
    // Swapping the buffer hands back the previous one, which old_ keeps for the destructor.
    CaptureCout() : old_(std::cout.rdbuf(text_.rdbuf())) {}
    // The old buffer must go back before text_ is destroyed, or std::cout would be left writing
    // into a dead stream. Captures may nest, as in the splash test, provided the inner one ends
    // first.
    ~CaptureCout() { std::cout.rdbuf(old_); }
    // Taking also empties the text, so each call returns what was printed since the call before.
    // Tests call it once and drop the result to get rid of start-up output.
    std::string take() {
        std::string s = text_.str();
        text_.str({});
        return s;
    }

private:
    // Declared before old_ because members are initialised in declaration order: the stream has to
    // exist before its buffer is given to std::cout.
    std::ostringstream text_;
    std::streambuf* old_;
};

// Runs the game in a headless engine that advances when a test steps it, so times are counted in
// frames: at 30 a second, 80 frames are 2.67 s. A test calls start() first and usually toTitle()
// next; injected events take effect at once, without a step.
class StartupTest : public ::testing::Test {
protected:
    // The seed is fixed so that runs repeat, and the data folder is a test folder. Tests look at
    // settings.bin straight after an event, so no separate save thread is wanted.
    void start(bool simulator = false) {
        plat::EngineOptions options;
        options.headless = true;
        options.seed = 3;
        options.simulator = simulator;
        options.dataDir = files_.path("docs", plat::BaseDir::Documents);
        options.saveThread = false;
        engine_ = std::make_unique<plat::Engine>(options);
        game_ = std::make_unique<Startup>(*engine_);
    }
    // The game was built on a reference to the engine, so it goes first. Tests that restart inside
    // a loop keep the same order.
    void TearDown() override {
        game_.reset();
        engine_.reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }
    // Splash, preload, title: the title has arrived and settled.
    void toTitle() {
        frames(40);
        // A failed ASSERT leaves this helper but not the test that called it, so the test's later
        // lines still run.
        ASSERT_EQ(storyboard->getCurrentSceneName(), "scene.Title");
    }
    // Sends one phase alone, which lets a test hold a key down without releasing it.
    void key(const char* name, plat::KeyPhase phase) { engine_->events().injectKey(name, phase); }
    void press(const char* name) {
        key(name, plat::KeyPhase::Down);
        key(name, plat::KeyPhase::Up);
    }
    // Returns a reference into the current title scene, so it must not be kept across a scene
    // change; the tests ask again each time. If another scene is current, the failure is recorded
    // and an empty widget is returned, so the caller has no null to follow.
    const BackKeyWidget& hint() const {
        auto* title = dynamic_cast<Title*>(storyboard->getCurrentScene());
        EXPECT_NE(title, nullptr);
        static const BackKeyWidget none;
        return title ? title->backKeyWidget() : none;
    }
    bool documentsHavePng() const {
        // The iterator throws if the folder does not exist, so this is for use after start-up.
        for (const auto& e : std::filesystem::directory_iterator(files_.path("docs", plat::BaseDir::Documents)))
            if (e.path().extension() == ".png") return true;
        return false;
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }

    // The capture comes first so that it outlives the game and the engine and also catches what
    // they print while being destroyed. The test files likewise outlive both.
    CaptureCout console_;
    TestFiles files_;
    std::unique_ptr<plat::Engine> engine_;
    std::unique_ptr<Startup> game_;
};

}  // namespace

TEST_F(StartupTest, ServicesArePublishedAndReleased) {
    // The services are globals shared by the tests in this process, so this also fails if an
    // earlier test left one behind.
    EXPECT_FALSE(storyboard || AUD || USR || SCR || Preloader);
    start();
    EXPECT_TRUE(storyboard && AUD && USR && SCR && Preloader);
    EXPECT_EQ(FPS, 30);
    EXPECT_FALSE(USR->data) << "the user data waits for the preload";
    game_.reset();
    EXPECT_FALSE(storyboard || AUD || USR || SCR || Preloader);
    EXPECT_EQ(FPS, 0);
}

// A repeated preload would count a second launch, so the launch count is compared as well as the
// silent console.
TEST_F(StartupTest, SecondPreloadDoesNothing) {
    start();
    toTitle();
    ASSERT_TRUE(Preloader->isPreloaded());
    const int launches = USR->data->launchCount;
    console_.take();
    Preloader->preload();
    EXPECT_EQ(console_.take(), "");
    EXPECT_EQ(USR->data->launchCount, launches);
}

TEST_F(StartupTest, HeadlessRunFadesTheTitleSongInOverHalfASecond) {
    start();
    toTitle();
    const AudioManager::Song* title = AUD->song("title");
    ASSERT_NE(title, nullptr);
    // The engine mixes every frame without a device, so the fade has run.
    EXPECT_TRUE(engine_->audio().isChannelPlaying(title->channel));
    // The tolerance is tight enough to fail if the fade were still on its way to 0.5.
    EXPECT_NEAR(engine_->audio().getVolume(title->channel), 0.5, 1e-6);
    EXPECT_EQ(AUD->activeSongId(), "title");
}

TEST_F(StartupTest, BackKeyHeldDownDoesNothingUntilReleased) {
    start();
    toTitle();
    console_.take();
    // Five Down phases with no Up between them imitate the repeats of a held key. The scene is
    // asked on the release, which comes after the loop.
    for (int i = 0; i < 5; ++i) {
        key("back", plat::KeyPhase::Down);
        frames(1);
    }
    EXPECT_EQ(console_.take().find("back key scene"), std::string::npos);
    EXPECT_FALSE(hint().isShown());
    key("back", plat::KeyPhase::Up);
    EXPECT_NE(console_.take().find("#KWBN# SYS back key scene: scene.Title"), std::string::npos);
    EXPECT_TRUE(hint().isShown());
    EXPECT_FALSE(engine_->quitRequested());
}

TEST_F(StartupTest, BackOnTheSplashIsConsumed) {
    start();
    // Two frames are too few for the preload to begin, so the splash is still the current scene.
    frames(2);
    ASSERT_EQ(storyboard->getCurrentSceneName(), "scene.Splash");
    press("back");
    EXPECT_FALSE(engine_->quitRequested());
}

TEST_F(StartupTest, TwoBackPressesWithinThreeSecondsLeave) {
    start();
    toTitle();
    press("back");
    ASSERT_TRUE(hint().isShown());
    frames(80);  // 2.67 s
    EXPECT_FALSE(engine_->quitRequested());
    press("back");
    EXPECT_TRUE(engine_->quitRequested());
    EXPECT_NE(console_.take().find("#KWBN# BKW requestExit()"), std::string::npos);
}

// The two-press window and the strip's life end at different times. A press after 3 s, while the
// strip is still sliding out, neither quits nor opens a new strip; after the removal a press
// counts as a first one again.
TEST_F(StartupTest, LatePressIsConsumedAndTheStripsRemovalClosesTheWindow) {
    start();
    toTitle();
    press("back");
    // Kept as a plain address to compare identity with later; it is not followed.
    const plat::Group* strip = hint().group().get();
    ASSERT_NE(strip, nullptr);
    frames(91);  // 3.03 s: the strip is fading out
    ASSERT_TRUE(hint().isShown());
    press("back");
    EXPECT_FALSE(engine_->quitRequested());
    EXPECT_EQ(hint().group().get(), strip) << "no second strip";
    // 91 + 8 frames make 99, or 3.3 s, just past the end of the slide-out.
    frames(8);  // the slide-out ends 3.25 s after the first press
    EXPECT_FALSE(hint().isShown());
    EXPECT_FALSE(hint().lastBackKeyTime());
    press("back");
    EXPECT_FALSE(engine_->quitRequested());
    EXPECT_TRUE(hint().isShown());
    // Three presses but two shows: the middle one fell in the fade-out.
    EXPECT_EQ(count(console_.take(), "#KWBN# BKW show()"), 2);
}

TEST_F(StartupTest, LeavingTheTitleHidesTheHint) {
    start();
    // A bare scene is enough as a destination, since the test is about what the title does on
    // being left.
    storyboard->registerScene("scene.Elsewhere", [] { return std::make_unique<Scene>(); });
    toTitle();
    press("back");
    // The reference is held on purpose: it turns false once the strip is removed, which tells
    // removal apart from the hiding checked just after the scene change.
    const plat::Ref<plat::Group> strip = hint().group();
    storyboard->gotoScene("scene.Elsewhere");
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isVisible);
    frames(20);
    EXPECT_FALSE(strip) << "destroying the title removes the strip";
}

// The backdrop sits between the background and the title artwork, turns once
// a frame at the title's alpha, and goes with the screen.
TEST_F(StartupTest, TitleTurnsItsBackdropAndRemovesItWhenLeft) {
    start();
    storyboard->registerScene("scene.Elsewhere", [] { return std::make_unique<Scene>(); });
    toTitle();
    auto* title = dynamic_cast<Title*>(storyboard->getCurrentScene());
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->spinner(), nullptr);
    const plat::Group& view = *title->view;
    const auto& wheels = title->spinner()->wheels();
    const plat::Group* layer = title->spinner()->layer();
    ASSERT_NE(layer, nullptr);
    // Children are indexed from 0 at the back, so 1 is the place directly above the background.
    EXPECT_EQ(view.child(1), layer) << "the wheels' layer lies just above the background";
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(wheels[i].image);
        EXPECT_EQ(layer->child(i), wheels[i].image.get());
        EXPECT_DOUBLE_EQ(wheels[i].image->alpha, 0.15);
    }

    // The counter has been running since the title arrived, so the test measures from its present
    // value. The rotation is expected as phase plus counter times speed, which ties each wheel to
    // the counter with no drift.
    const long long before = title->spinner()->counter();
    frames(5);
    EXPECT_EQ(title->spinner()->counter(), before + 5);
    for (const auto& wheel : wheels)
        EXPECT_NEAR(wheel.image->rotation, wheel.phase + (before + 5) * wheel.speed, 1e-9);

    const plat::Ref<plat::Image> image = wheels[0].image;
    storyboard->gotoScene("scene.Elsewhere");
    frames(20);
    EXPECT_FALSE(image) << "destroying the title removes the backdrop";
}

// Covers the three effects the simulator keys could have: a key trace, a screenshot in the
// documents folder and a back action. None may appear with the simulator off.
TEST_F(StartupTest, DeveloperKeysNeedTheSimulator) {
    start(false);
    toTitle();
    console_.take();
    press("printScreen");
    press("insert");
    press("deleteForward");
    press("deleteBack");
    const std::string out = console_.take();
    EXPECT_EQ(out.find("onKeyEvent"), std::string::npos) << out;
    EXPECT_EQ(out.find("back key scene"), std::string::npos) << "deleteBack is not back here";
    EXPECT_FALSE(documentsHavePng());
    EXPECT_FALSE(hint().isShown());
}

TEST_F(StartupTest, SimulatorKeysTraceCaptureAndTurnDeleteBackIntoBack) {
    start(true);
    toTitle();
    console_.take();
    press("printScreen");
    EXPECT_TRUE(documentsHavePng());
    bool named = false;
    for (const auto& e : std::filesystem::directory_iterator(files_.path("docs", plat::BaseDir::Documents)))
        named |= std::regex_match(e.path().filename().string(), std::regex(R"(\d{8}_\d{6}\.png)"));
    EXPECT_TRUE(named);
    press("deleteBack");
    const std::string out = console_.take();
    EXPECT_NE(out.find("#KWBN# SYS onKeyEvent printScreen down"), std::string::npos) << out;
    EXPECT_NE(out.find("#KWBN# SYS onKeyEvent deleteBack up"), std::string::npos) << out;
    // First and last match coincide when the line is not repeated; the hint checked next shows
    // that back was indeed handled.
    EXPECT_EQ(out.find("back key scene"), out.rfind("back key scene")) << "routed once, on release";
    EXPECT_TRUE(hint().isShown());
}

TEST_F(StartupTest, LifecycleEventsSaveResumeAndRestoreImmersiveMode) {
    start();
    toTitle();
    const std::string file = files_.path("docs/settings.bin", plat::BaseDir::Documents);
    // With the file written at start-up gone, finding it again proves that the suspend wrote it.
    std::filesystem::remove(file);
    console_.take();
    engine_->events().injectSystem(plat::SystemEvent::ApplicationSuspend);
    EXPECT_TRUE(std::filesystem::exists(file)) << "suspend saves";
    const int title = AUD->song("title")->channel;
    EXPECT_TRUE(engine_->audio().isChannelPaused(title));
    engine_->events().injectSystem(plat::SystemEvent::ApplicationResume);
    EXPECT_TRUE(engine_->audio().isChannelPlaying(title));
    // The whole text is compared, so an extra line or a changed order fails too.
    EXPECT_EQ(console_.take(), "#KWBN# SYS applicationSuspend\n#KWBN# SYS applicationResume\n#KWBN# RIS\n");

    // Clearing the global makes the resume handler run without an audio manager.
    AUD.reset();  // resuming re-applies the immersive mode all the same
    engine_->events().injectSystem(plat::SystemEvent::ApplicationResume);
    EXPECT_EQ(console_.take(), "#KWBN# SYS applicationResume\n#KWBN# RIS\n");
}

// The house ad on the desktop does what a phone's interstitial does: the
// app is suspended under it (music paused, data saved, not active) and
// resumed when it closes.
TEST_F(StartupTest, TheHouseAdSuspendsTheAppUntilItCloses) {
    start();
    toTitle();
    auto* house = dynamic_cast<plat::HouseAdNetwork*>(ADM->network());
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(ADM->haveAdmobFullscreenAd());
    const int title = AUD->song("title")->channel;
    console_.take();
    ADM->showAdmobFullscreenAd();
    // Showing and closing the ad are each given two frames before the state is checked, unlike
    // injected events.
    frames(2);
    EXPECT_TRUE(ADM->adDisplayed);
    EXPECT_FALSE(PAU->isAppActive);
    EXPECT_TRUE(engine_->audio().isChannelPaused(title));
    house->close();
    frames(2);
    EXPECT_FALSE(ADM->adDisplayed);
    EXPECT_TRUE(PAU->isAppActive);
    EXPECT_TRUE(engine_->audio().isChannelPlaying(title));
    const std::string out = console_.take();
    EXPECT_NE(out.find("#KWBN# SYS applicationSuspend\n"), std::string::npos) << out;
    EXPECT_NE(out.find("#KWBN# SYS applicationResume\n#KWBN# RIS\n"), std::string::npos) << out;
}

// The height limits the scale here: 853 / 800 = 1.06625 content units a pixel, against 480 / 600 =
// 0.8 for the width. The screen is thus 600 x 1.06625 = 639.75 units wide, and half of the spare
// 159.75 lies left of zero, at -79.875. The centre stays at 240.
TEST_F(StartupTest, ResizeRemeasuresTheScreen) {
    start();
    toTitle();
    console_.take();
    engine_->display().resize(600, 800);  // 3 : 4
    engine_->events().injectResize();
    const std::string out = console_.take();
    // Searching backwards from position 0 makes this a test for how the output begins; later lines
    // are free.
    EXPECT_EQ(out.rfind("#KWBN# RSZ\n#KWBN# SCR.PWH\t600\t800\n#KWBN# SCR.CWH\t480\t853\n", 0), 0u) << out;
    // The content keeps its 480 x 853; the wider screen shows bars beside it.
    EXPECT_NEAR(SCR->SCREEN_WIDTH, 639.75, 1e-9);
    EXPECT_NEAR(SCR->SCREEN_HEIGHT, 853, 1e-9);
    EXPECT_NEAR(SCR->SCREEN_CENTER_X, 240, 1e-9);
    EXPECT_NEAR(screen->height, 853, 1e-9);
    EXPECT_NEAR(screen->minX, -79.875, 1e-9);
}

// The splash's frames, counted from the one it enters on: the preload starts
// on its third and the title takes over on the frame after the preload's
// last part, in one go or spread over frames.
TEST_F(StartupTest, TheSplashPreloadsOnItsThirdFrameAndLeavesOnTheFrameAfter) {
    for (bool spread : {false, true}) {
        SCOPED_TRACE(spread ? "spread over frames" : "in one go");
        // Installed after the fixture's capture, so it receives the text while it lives and then
        // hands std::cout back to that one.
        CaptureCout out;
        start();
        ASSERT_TRUE(Preloader);
        Preloader->spreadOverFrames = spread;
        int entered = -1, started = -1, done = -1, left = -1;
        // The console is emptied after each frame, so a line found belongs to the frame just run,
        // and the first sighting is kept. Sixty frames bound the loop if the splash never leaves.
        for (int frame = 0; frame < 60 && left < 0; ++frame) {
            frames(1);
            const std::string lines = out.take();
            auto at = [&](const char* line, int& when) {
                if (when < 0 && lines.find(line) != std::string::npos) when = frame;
            };
            at("SPL enterScene()", entered);
            at("PRE start", started);
            at("PRE cpost", done);
            at("SPL exitScene()", left);
        }
        ASSERT_GE(entered, 0);
        EXPECT_EQ(started - entered, 3);
        EXPECT_GE(done, started);
        EXPECT_EQ(left - done, 1);
        // The next pass starts afresh, and start() replaces the engine before the game, so the old
        // game must be gone by then.
        game_.reset();
        engine_.reset();
    }
}

// Until the preload there is no user data in memory. Saving at that point could overwrite the
// player's file, so both ways of leaving must keep it byte for byte.
TEST_F(StartupTest, LeavingBeforeThePreloadKeepsTheStoredSettings) {
    const std::string stored = R"({"launchCount":7,"wantMusic":false})";
    for (auto event : {plat::SystemEvent::ApplicationSuspend, plat::SystemEvent::ApplicationExit}) {
        std::filesystem::create_directories(files_.path("docs", plat::BaseDir::Documents));
        // Written again on each pass, because the pass before ended with its launch counted.
        files_.put("docs/settings.bin", stored);
        start();
        frames(3);  // still on the splash, nothing loaded yet
        ASSERT_FALSE(USR->data);
        engine_->events().injectSystem(event);
        EXPECT_EQ(files_.get("docs/settings.bin"), stored) << plat::systemEventName(event);
        frames(20);  // the preload loads what was stored and counts the launch
        ASSERT_TRUE(USR->data);
        // The stored 7 plus this launch. A count of 1 would mean that defaults had replaced the
        // file.
        EXPECT_EQ(USR->data->launchCount, 8);
        EXPECT_FALSE(USR->data->wantMusic);
        game_.reset();
        engine_.reset();
    }
}
