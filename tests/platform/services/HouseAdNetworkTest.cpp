/*
 * Drives an ad network that shows its own banners through a headless engine, from loading to
 * closing, and checks what the game sees meanwhile. Each test starts an engine, attaches a network
 * to its display, events, timers and random source, and collects the reported phases in `events`.
 * Reports come with a later frame, so tests step the engine before reading them, while state such
 * as the loaded flag and the ad's layer changes at once. The network refers to parts of the engine
 * and must go before it.
 */
#include "platform/services/HouseAdNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/TestFiles.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/services/NullAdNetwork.h"

namespace {

using plat::TouchPhase;

class HouseAdNetworkTest : public ::testing::Test {
protected:
    // An engine whose assets come from `assetDir` (empty: the game's own).
    void start(const std::string& assetDir = {}, bool simulator = false) {
        // The network refers to the old engine's display, events and timers, so it is dropped
        // first. The members are declared in the order that gives the same result when the fixture
        // is destroyed.
        net.reset();
        engine.reset();
        plat::EngineOptions o;
        o.headless = true;
        // A fixed seed makes choices drawn from the engine's random source the same in each run.
        o.seed = 3;
        o.dataDir = files.path("docs", plat::BaseDir::Documents);
        o.assetDir = assetDir;
        o.simulator = simulator;
        engine = std::make_unique<plat::Engine>(o);
    }
    void startNetwork() {
        net = std::make_unique<plat::HouseAdNetwork>(engine->display(), engine->events(), engine->timers(), engine->random());
        // Only the phase names are kept, in order of arrival, so tests can compare them with plain
        // strings.
        net->init([this](const plat::AdEvent& e) { events.push_back(e.phase); }, {});
    }
    // A folder of assets holding one banner drawn here.
    std::string makeBannerFolder() {
        // This engine serves only to draw the banner and save it. The caller passes the returned
        // folder to start() again, which replaces the engine with one that reads its assets from
        // there.
        start();
        std::filesystem::path dir = files.path("assets", plat::BaseDir::Resource);
        std::filesystem::create_directories(dir / "promo/hads");
        // Centred at 200, 75 with a size of 400 by 150, the card fills the rectangle from 0, 0 to
        // 400, 150. That matches the size in the file name.
        auto card = engine->display().newRect(engine->display().stage(), 200, 75, 400, 150);
        card->fill = {0.9f, 0.2f, 0.2f, 1};
        EXPECT_TRUE(engine->display().save(*card, (dir / "promo/hads/testgame_400x150.jpg").string()));
        // A folder beside the banner must not be listed as one; the first test expects exactly one
        // entry.
        std::filesystem::create_directories(dir / "promo/hads/other");
        card->removeSelf();
        return dir.string();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    void tap(double x, double y) {
        engine->events().injectTouch(TouchPhase::Began, x, y);
        // Both phases go in before a single frame, so a tap takes effect within one step.
        engine->events().injectTouch(TouchPhase::Ended, x, y);
        step();
    }
    // The display objects of the ad that are neither backdrop nor close control.
    plat::DisplayObject* shown(const std::string& name) const {
        // Searches the direct children of the ad's layer by name, so an ad must be up when this is
        // called. The pointer belongs to the layer and is good only until the ad closes.
        for (const auto& child : net->layer()->children())
            if (child->name == name) return child.get();
        return nullptr;
    }

    TestFiles files;
    std::unique_ptr<plat::Engine> engine;
    std::unique_ptr<plat::HouseAdNetwork> net;
    std::vector<std::string> events;
};

TEST_F(HouseAdNetworkTest, ReportsLikeANetworkAndShowsABannerUntilClosed) {
    start(makeBannerFolder());
    startNetwork();
    // Banners are listed by their path relative to the asset folder, and the same string names the
    // image shown later.
    ASSERT_EQ(net->banners(), (std::vector<std::string>{"promo/hads/testgame_400x150.jpg"}));
    EXPECT_TRUE(events.empty()) << "events come from the background, at the next frame";
    step();
    EXPECT_EQ(events, (std::vector<std::string>{"init"}));

    net->loadInterstitial({});
    // The flag is set as soon as the load returns, but the "loaded" report waits for the next
    // frame.
    EXPECT_EQ(net->isInterstitialLoaded(), true);
    step();
    EXPECT_EQ(events.back(), "loaded");

    // Something below that counts every touch it gets.
    const plat::ContentMetrics& m = engine->display().metrics();
    int touchesBelow = 0;
    // It spans the whole visible area, so a touch that the ad lets through would be counted
    // wherever it landed.
    auto below = engine->display().newRect(engine->display().stage(), m.contentCenterX, m.contentCenterY,
                                           m.actualContentWidth, m.actualContentHeight);
    below->onTouch = [&](const plat::TouchEvent& e) {
        if (e.phase == TouchPhase::Began) ++touchesBelow;
        return true;
    };

    net->showInterstitial();
    ASSERT_TRUE(net->layer());
    // The system layer lies above the stage, which puts the ad over whatever the game draws.
    EXPECT_EQ(net->layer()->parent(), &engine->display().systemLayer());
    EXPECT_EQ(net->isInterstitialLoaded(), false) << "a shown ad is used up";
    step();
    EXPECT_EQ(events.back(), "displayed");
    auto* banner = dynamic_cast<plat::Image*>(shown("promo/hads/testgame_400x150.jpg"));
    ASSERT_NE(banner, nullptr);
    // The banner may be scaled to fit the screen but must keep its shape, 400 / 150 or about 2.67
    // to 1.
    EXPECT_NEAR(banner->w / banner->h, 400.0 / 150.0, 1e-9);
    // The card was drawn with red 0.9 and green 0.2. The wide margins leave room for what JPEG
    // compression changes.
    plat::Color c = engine->display().readPixel(m.pixelWidth / 2, m.pixelHeight / 2);
    EXPECT_GT(c.r, 0.7);
    EXPECT_LT(c.g, 0.35);

    // One tap hits the banner and the other a spot near a corner of the screen. Neither may close
    // the ad or reach the game.
    tap(m.contentCenterX, m.contentCenterY);
    tap(20, m.contentHeight - 20);
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_TRUE(net->layer()) << "only the close control closes the ad";

    // Pressed on the control but released away from it: nothing.
    engine->events().injectTouch(TouchPhase::Began, net->closeX(), net->closeY());
    engine->events().injectTouch(TouchPhase::Ended, m.contentCenterX, m.contentCenterY);
    step();
    EXPECT_TRUE(net->layer());

    tap(net->closeX(), net->closeY());
    EXPECT_FALSE(net->layer());
    step();
    EXPECT_EQ(events.back(), "closed");
    // The tap that closed the ad must not fall through to what lies beneath it either.
    EXPECT_EQ(touchesBelow, 0);
    tap(m.contentCenterX, m.contentCenterY);
    EXPECT_EQ(touchesBelow, 1) << "touches reach the game again";
}

TEST_F(HouseAdNetworkTest, BackKeyClosesTheAdBeforeTheGameHearsIt) {
    start();
    int gameKeys = 0;
    // The game's listener is added before the network exists, so the ad has to get the key first
    // even though it came later.
    engine->events().addKeyListener([&](const plat::KeyEvent&) { return ++gameKeys, true; });
    startNetwork();
    net->loadInterstitial({});
    net->showInterstitial();
    // Pressing the key does nothing yet; the ad closes on release. Both halves are kept from the
    // game, or the count would not be 0.
    engine->events().injectKey("back", plat::KeyPhase::Down);
    step();
    EXPECT_TRUE(net->layer());
    engine->events().injectKey("back", plat::KeyPhase::Up);
    step(2);
    EXPECT_FALSE(net->layer());
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(gameKeys, 0);
    // With the ad gone, a single release reaches the game's listener and makes the count 1.
    engine->events().injectKey("back", plat::KeyPhase::Up);
    step();
    EXPECT_EQ(gameKeys, 1) << "the key is the game's again";
}

// As a phone's interstitial does, the ad suspends the app while it covers
// the screen and resumes it when it closes, whichever way it is closed.
TEST_F(HouseAdNetworkTest, TheAdSuspendsTheAppUntilItCloses) {
    start();
    std::vector<std::string> lifecycle;
    engine->events().addSystemListener(
        [&](plat::SystemEvent e) { lifecycle.push_back(plat::systemEventName(e)); });
    startNetwork();
    step();
    // Drops what the engine reported while starting, so that only the ad's own suspend and resume
    // are compared.
    lifecycle.clear();
    // Both rounds use one network, which also shows that a new ad can be loaded and shown after
    // the last one closed.
    for (bool byBackKey : {false, true}) {
        SCOPED_TRACE(byBackKey ? "back key" : "close control");
        net->loadInterstitial({});
        net->showInterstitial();
        // Three frames with the ad up must give one suspend, not one a frame.
        step(3);
        EXPECT_EQ(lifecycle, std::vector<std::string>{"applicationSuspend"});
        if (byBackKey) {
            engine->events().injectKey("back", plat::KeyPhase::Down);
            engine->events().injectKey("back", plat::KeyPhase::Up);
        } else {
            net->close();
        }
        step();
        EXPECT_EQ(lifecycle, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
        lifecycle.clear();
    }
}

TEST_F(HouseAdNetworkTest, WithoutBannersShowsADrawnCard) {
    // No banner is put in this asset folder, so the network has to draw something itself.
    start(files.path("empty-assets", plat::BaseDir::Resource));
    startNetwork();
    EXPECT_TRUE(net->banners().empty());
    net->loadInterstitial({});
    net->showInterstitial();
    ASSERT_TRUE(net->layer());
    EXPECT_NE(shown("placeholder"), nullptr);
    net->close();
    EXPECT_FALSE(net->layer());
}

TEST_F(HouseAdNetworkTest, NothingLoadsBeforeInitAndNothingShowsUnloaded) {
    start();
    // Built by hand, without the init() that startNetwork() would call.
    net = std::make_unique<plat::HouseAdNetwork>(engine->display(), engine->events(), engine->timers(), engine->random());
    net->loadInterstitial({});
    EXPECT_EQ(net->isInterstitialLoaded(), false);
    // Showing with nothing loaded is ignored and puts no layer on the screen.
    net->showInterstitial();
    EXPECT_FALSE(net->layer());
}

TEST_F(HouseAdNetworkTest, GoingAwayTakesTheAdOffTheScreen) {
    start();
    startNetwork();
    net->loadInterstitial({});
    net->showInterstitial();
    // Counted while the ad is up. The whole ad hangs under one child of the system layer, so its
    // removal lowers the count by exactly one.
    int before = engine->display().systemLayer().numChildren();
    net.reset();
    EXPECT_EQ(engine->display().systemLayer().numChildren(), before - 1);
    step(2);  // its pending "displayed" report finds no network and does nothing
}

TEST_F(HouseAdNetworkTest, DevelopmentEnvironmentGetsTheNetworkThatDoesNothing) {
    start({}, true);
    // The result is told apart by its type; the simulator option is the only difference between
    // the two engines.
    EXPECT_NE(dynamic_cast<plat::NullAdNetwork*>(plat::makeAdNetwork(*engine).get()), nullptr);
    start({}, false);
    EXPECT_NE(dynamic_cast<plat::HouseAdNetwork*>(plat::makeAdNetwork(*engine).get()), nullptr);
}

}  // namespace
