/*
 * Exercises the promotional banners from table to touch: how rows are parsed and given store
 * links, how one is drawn at random, and how the popper on the title slides in and answers a
 * finger. The fixture owns a test engine and gives each test its own group on the stage, into
 * which the popper is built. Tests move time on by stepping the engine with frames(), so a
 * position can be compared exactly after a counted number of steps. The damaged-table test stands
 * outside the fixture because its engine needs an asset directory of its own.
 */
#include "promo/Promo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "VersionData.h"
#include "core/TestEngine.h"
#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

class PromoTest : public ::testing::Test {
protected:
    void SetUp() override { layer = te.engine->display().newGroup(te.engine->display().stage()); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) te.engine->step();
    }
    void touch(plat::TouchPhase phase, double x, double y) { te.engine->events().injectTouch(phase, x, y); }
    double bottom() const { return te.engine->display().metrics().actualContentHeight; }

    // Declared before layer and so destroyed after it: the group reference is let go while the
    // engine still exists.
    TestEngine te;
    plat::Ref<plat::Group> layer;
};

}  // namespace

TEST_F(PromoTest, TableHasElevenGamesWithBannersAndStoreLinks) {
    const Promo promo;
    ASSERT_EQ(promo.adSpecs().size(), 11u);
    EXPECT_EQ(promo.adSpecs().front().id, "tidepool");
    for (const AdSpec& spec : promo.adSpecs()) {
        SCOPED_TRACE(spec.id);
        EXPECT_EQ(spec.filename, "promo/hads/" + spec.id + "_400x150.jpg");
        EXPECT_TRUE(std::filesystem::exists(te.engine->display().assetPath(spec.filename)));
        EXPECT_EQ(spec.url, "https://store.example/apps/details?id=com.tallowreed." + spec.id);
    }
}

TEST_F(PromoTest, StoreLinksComeFromTheBuildConfiguration) {
    auto v = std::make_unique<VersionData>(plat::DeviceInfo{});
    v->linkStoreAppBase = "https://other.example/app?id=";
    v->studioPackagePrefix = "org.studio.";
    VER = std::move(v);
    const Promo promo;
    // The links are built during construction, so the table can be checked with the global already
    // gone. Leaving it set could carry this configuration into later tests.
    VER.reset();
    ASSERT_FALSE(promo.adSpecs().empty());
    EXPECT_EQ(promo.adSpecs().front().url, "https://other.example/app?id=org.studio.tidepool");
}

TEST_F(PromoTest, ParseKeepsOwnLinksAndDropsRowsWithoutIdOrBanner) {
    // Of five entries two survive, in their order. "a" keeps its own link; "b" has no filename,
    // the third no id, and 7 is not an object; "d" lacks only its link and gets the base plus its
    // id.
    const auto specs = Promo::parse(R"([{"id":"a","filename":"promo/hads/a_400x150.jpg","url":"https://x/a"},
                                        {"id":"b"}, {"filename":"promo/hads/c_400x150.jpg"}, 7,
                                        {"id":"d","filename":"promo/hads/d_400x150.jpg"}])",
                                    "https://s/?id=");
    ASSERT_EQ(specs.size(), 2u);
    EXPECT_EQ(specs[0].url, "https://x/a");
    EXPECT_EQ(specs[1].id, "d");
    EXPECT_EQ(specs[1].url, "https://s/?id=d");
    EXPECT_TRUE(Promo::parse("not json", "https://s/?id=").empty());
    // Valid JSON whose top level is an object instead of an array also gives an empty list.
    EXPECT_TRUE(Promo::parse(R"({"id":"a"})", "https://s/?id=").empty());
}

TEST_F(PromoTest, RandomPickReachesEveryRowAlike) {
    const Promo promo;
    plat::Random random(11);
    std::map<std::string, int> picks;
    // 11000 draws over 11 rows make 1000 expected for each. The standard deviation is about 30, so
    // the margin of 150 below is some five deviations wide.
    for (int i = 0; i < 11000; ++i) ++picks[promo.selectOneAdSpecRandomly(random)->id];
    // A row that was never drawn has no entry in the map, so the loop below would not miss it; the
    // size does.
    ASSERT_EQ(picks.size(), 11u);
    for (const auto& [id, n] : picks) EXPECT_NEAR(n, 1000, 150) << id;
    EXPECT_EQ(Promo(std::vector<AdSpec>{}).selectOneAdSpecRandomly(random), nullptr);
}

TEST_F(PromoTest, PopperWaitsBelowTheScreenAndSlidesUpToTheBottomEdge) {
    // The Promo is a temporary that is gone after this statement, so the popper has to work
    // without it.
    auto popper = Promo().createTitlePopper(layer.get(), {});
    ASSERT_NE(popper, nullptr);
    EXPECT_DOUBLE_EQ(popper->group->y, bottom() + 500);
    EXPECT_DOUBLE_EQ(popper->image->w, 200);
    EXPECT_DOUBLE_EQ(popper->text->y, -45.5);
    popper->run();
    frames(15);
    EXPECT_DOUBLE_EQ(popper->group->y, bottom() + 500) << "half a second's delay";
    frames(32);
    // A 400x150 banner shown 200 wide is 75 high. With its centre 37.5 above the bottom, its lower
    // edge meets the screen's.
    EXPECT_DOUBLE_EQ(popper->group->y, bottom() - 37.5);
    popper->destroy();
    EXPECT_FALSE(popper->group);
    EXPECT_EQ(layer->numChildren(), 0);
}

TEST_F(PromoTest, PopperActsOnReleaseOnlyWhenTheFingerStayedOnIt) {
    int presses = 0;
    auto popper = Promo().createTitlePopper(layer.get(), [&](const plat::TouchEvent&) { ++presses; });
    popper->silent = true;
    popper->run();
    // Three frames more than the 47 after which the test above finds the popper at rest, so the
    // point read next stays valid for the touches.
    frames(50);
    const double x = popper->group->x, y = popper->group->y;

    touch(plat::TouchPhase::Began, x, y);
    EXPECT_DOUBLE_EQ(popper->group->xScale, 1.1);
    touch(plat::TouchPhase::Ended, x, y);
    EXPECT_EQ(presses, 1);
    EXPECT_DOUBLE_EQ(popper->group->xScale, 1);

    touch(plat::TouchPhase::Began, x, y);
    touch(plat::TouchPhase::Moved, x, y - 200);
    // The finger is back on the popper when it lifts, yet no press is counted: the move 200 up has
    // already ended the press for good.
    touch(plat::TouchPhase::Ended, x, y);
    EXPECT_EQ(presses, 1) << "slid off before the release";

    popper->disabled = true;
    touch(plat::TouchPhase::Began, x, y);
    touch(plat::TouchPhase::Ended, x, y);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(popper->isPressed());
}

// A damaged banner table: no banners, and the console says why, once.
TEST(PromoTable, DamagedTableGivesOneLineAndNoBanners) {
    TestFiles scratch;
    const std::filesystem::path assets = scratch.path("assets", plat::BaseDir::Documents);
    std::filesystem::create_directories(assets / "promo" / "hads");
    // The temporary stream closes at the end of the statement, so the cut-off JSON is on disk
    // before the engine and the table need it.
    std::ofstream(assets / "promo" / "hads" / "promo.json") << "[{\"id\": ";
    plat::EngineOptions options = headlessOptions(scratch, 1);
    options.assetDir = assets.string();
    plat::Engine engine(options);
    std::ostringstream log;
    plat::Random& random = engine.random();
    UTL = std::make_unique<Utility>(log, [] { return 0.0; }, random);
    const Promo promo;
    EXPECT_TRUE(promo.adSpecs().empty());
    // find() gives the first match, so 7 means that just seven characters of log stand before the
    // message.
    EXPECT_EQ(log.str().find("PRM promo/hads/promo.json holds no usable banner row"), 7u) << log.str();
    // The global was given the local log stream, so it must go before the stream does at the end
    // of the test.
    UTL.reset();
}
