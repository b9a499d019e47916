/*
 * Drives the banner list with simulated taps and drags, then checks banner geometry, scroll
 * limits, the store page a tap opens and the ways back. Each test calls go() before screen(),
 * which looks up the current scene afresh at each call. The list's position is read as the scroll
 * group's y: 0 at the top, negative once the list has moved up.
 */
#include "scene/MoreGames.h"

#include "MenuFixture.h"
#include "promo/Promo.h"
#include "scene/Info.h"

namespace {

class MoreGamesTest : public MenuFixture {
protected:
    MoreGames& screen() {
        MoreGames* scene = current<MoreGames>();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }
    double listY() { return screen().scrollGroup()->y; }
    double screenHeight() const { return engine->display().metrics().actualContentHeight; }
};

}  // namespace

TEST_F(MoreGamesTest, PhoneListShowsEveryBannerAndDragsBetweenItsLimits) {
    go(MoreGames::NAME);
    const std::vector<plat::Ref<plat::Image>>& banners = screen().banners();
    ASSERT_EQ(banners.size(), 11u);
    for (std::size_t i = 0; i < banners.size(); ++i) {
        EXPECT_DOUBLE_EQ(banners[i]->w, 400);
        EXPECT_DOUBLE_EQ(banners[i]->h, 150);
        // Rows are 170 apart and 150 high, which leaves a gap of 20; the eleventh sits at 135 +
        // 1700 = 1835.
        EXPECT_DOUBLE_EQ(banners[i]->y, 135 + 170.0 * static_cast<double>(i));
    }
    EXPECT_NEAR(screen().scrollGroup()->height(), 1900, 30);

    // Four drags of 750 add up to 3000, more than the 1900 or so of content, so the list must end
    // at its limit.
    for (int i = 0; i < 4; ++i) drag(240, 800, 50);
    const plat::Bounds last = banners.back()->contentBounds();
    EXPECT_DOUBLE_EQ(listY(), screen().minScrollY());
    EXPECT_NEAR(screenHeight() - last.yMax, 80, 20) << "the last banner stops about 80 above the bottom";
    for (int i = 0; i < 4; ++i) drag(240, 50, 800);
    EXPECT_DOUBLE_EQ(listY(), 0) << "the title stops at the top";
}

TEST_F(MoreGamesTest, TabletBannersAreSmallerAndCloser) {
    start(768, 1024);
    go(MoreGames::NAME);
    const auto& banners = screen().banners();
    ASSERT_GE(banners.size(), 2u);
    EXPECT_DOUBLE_EQ(banners[0]->w, 320);
    EXPECT_DOUBLE_EQ(banners[0]->h, 120);
    EXPECT_DOUBLE_EQ(banners[1]->y - banners[0]->y, 140);
}

TEST_F(MoreGamesTest, TapOpensTheBannersStorePageAndADragOpensNothing) {
    go(MoreGames::NAME);
    const std::vector<AdSpec> table = Promo().adSpecs();
    const plat::Image* second = screen().banners()[1].get();
    std::string log = nativeLog([&] { tapOn(second); });
    EXPECT_EQ(log, "[native] openURL " + table[1].url + "\n");
    EXPECT_EQ(storyboard->getCurrentSceneName(), MoreGames::NAME);

    const plat::Bounds b = second->contentBounds();
    const double y = (b.yMin + b.yMax) / 2;
    // The drag starts on the same banner the tap opened, so an empty log shows that movement
    // cancels the tap.
    log = nativeLog([&] { drag(240, y, y - 120); });
    EXPECT_EQ(log, "");
    EXPECT_DOUBLE_EQ(listY(), -120);
}

TEST_F(MoreGamesTest, BackButtonReturnsWhereItCameFromAndTheBackKeyToTheInfoScreen) {
    struct Case {
        nlohmann::json params;
        bool byKey;
        const char* expected;
    };
    // Missing parameters and an unknown scene name both fall back to the info screen; the back key
    // goes there even when a valid name was given.
    const Case cases[] = {
        {nullptr, false, "scene.Info"},
        {{{"backSceneName", "scene.Title"}}, false, "scene.Title"},
        {{{"backSceneName", "scene.Title"}}, true, "scene.Info"},
        {{{"backSceneName", "scene.Nowhere"}}, false, "scene.Info"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        go(MoreGames::NAME, c.params);
        if (c.byKey) key("back");
        else tapOn(screen().backButton()->object().get());
        frames(10);
        EXPECT_EQ(storyboard->getCurrentSceneName(), c.expected);
    }
}
