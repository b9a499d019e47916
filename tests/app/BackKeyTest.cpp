// The back key at awkward moments, through start-up's key handler in the
// whole game: while a screen or an overlay is still arriving, and while a
// native alert is open. Each case says where the player must end up.
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/PauseManager.h"
#include "dialog/CodeEntry.h"
#include "game/BoardLayouts.h"
#include "scene/Stats.h"
#include "scene/Title.h"

namespace {

class BackKeyTest : public GameFixture {
protected:
    void SetUp() override { startToTitle({.seed = 3}); }

    const std::string& current() const { return storyboard->getCurrentSceneName(); }
    // A screen's own way of leaving: every animation stops, then the change.
    void leaveFor(const std::string& scene, const char* effect = "fade") {
        engine->transitions().cancelAll();
        storyboard->gotoScene(scene, {.effect = effect, .time = 200});
    }
    void enterAndSettle(const std::string& scene) {
        leaveFor(scene);
        ASSERT_TRUE(waitForScene(scene));
        frames(20);
    }
    bool sceneFullyShown(const std::string& name) const {
        Scene* s = storyboard->getScene(name);
        return s && s->view && s->view->alpha == 1 && !storyboard->isTouchBlocked();
    }
};

// Two frames into the change to each menu screen, the key is swallowed: the
// screen arrives whole and the one it replaced is gone.
TEST_F(BackKeyTest, DuringAMenuScreensEntranceTheKeyIsSwallowed) {
    for (const char* screen :
         {"scene.Select", "scene.Options", "scene.Info", "scene.Stats", "scene.Scoring", "scene.MoreGames"}) {
        SCOPED_TRACE(screen);
        if (current() != "scene.Title") enterAndSettle("scene.Title");
        leaveFor(screen);
        frames(2);
        backKey();
        ASSERT_TRUE(waitForScene(screen, 30)) << "now on " << current();
        frames(2);
        EXPECT_EQ(current(), screen);
        EXPECT_TRUE(sceneFullyShown(screen));
        EXPECT_EQ(storyboard->getScene("scene.Title"), nullptr) << "the title was destroyed at the end of the change";
    }
}

// A change away from the title that another screen cuts short brings the
// title back without rebuilding it: its entrance still ends at full shape.
TEST_F(BackKeyTest, ATitleEnteredAgainUnfoldsToItsFullShape) {
    Title* title = dynamic_cast<Title*>(storyboard->getScene("scene.Title"));
    ASSERT_NE(title, nullptr);
    plat::Ref<plat::Image> art = title->titleImage();
    tapOn(title->configButton()->object().get());
    ASSERT_EQ(current(), "scene.Options");
    frames(2);
    leaveFor("scene.Title", "fadeOver");  // cut short, as an unguarded screen would
    ASSERT_TRUE(waitForScene("scene.Title"));
    frames(20);  // the 400 ms entrance has ended
    ASSERT_TRUE(art) << "the same title, not a new one";
    EXPECT_DOUBLE_EQ(art->xScale, 1);
    EXPECT_DOUBLE_EQ(art->alpha, 1);
    EXPECT_DOUBLE_EQ(art->contentBounds().width(), 512);
}

// An open alert takes the key: it closes as its cancel button would, the
// screen below stays, and nothing is reset.
TEST_F(BackKeyTest, WhileAnAlertIsOpenTheKeyCancelsItAndGoesNoFurther) {
    struct Case {
        const char* name;
        std::function<void()> openAlert;
        const char* title;
        std::function<void()> stillThere;
    };
    USR->data->stats[BoardLayouts::DEFAULT_KEY] = {4, 1, 900, 3, 13};
    USR->data->wantMusic = false;
    const std::vector<Case> cases = {
        {"statistics reset",
         [&] {
             enterAndSettle("scene.Stats");
             auto* stats = dynamic_cast<Stats*>(storyboard->getCurrentScene());
             ASSERT_NE(stats, nullptr);
             stats->askReset();
         },
         "RESET PROGRESS", [&] { EXPECT_EQ(current(), "scene.Stats"); }},
        {"keypad reset code",
         [&] {
             enterAndSettle("scene.Info");
             storyboard->showOverlay(CodeEntry::NAME, {.effect = "fade", .time = 100, .isModal = true});
             ASSERT_TRUE(waitForOverlay(CodeEntry::NAME));
             auto* keypad = dynamic_cast<CodeEntry*>(storyboard->getNamedOverlay(CodeEntry::NAME));
             ASSERT_NE(keypad, nullptr);
             for (char k : std::string("480051926314")) keypad->pressKey(std::string(1, k));
         },
         "'RESET' CODE ENTERED",
         [&] {
             EXPECT_EQ(current(), "scene.Info");
             EXPECT_EQ(storyboard->getTopmostOverlayName(), CodeEntry::NAME) << "the keypad stays open";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.openAlert();
        ASSERT_TRUE(engine->native().alertShowing());
        const std::string settings = settingsFile();
        console();
        backKey();
        frames(10);
        EXPECT_FALSE(engine->native().alertShowing()) << c.title << " still open";
        EXPECT_NE(console().find("#KWBN# RIS"), std::string::npos) << "the alert's own close ran";
        c.stillThere();
        EXPECT_EQ(USR->data->stats.find(BoardLayouts::DEFAULT_KEY)->games, 4) << "nothing was reset";
        EXPECT_FALSE(USR->data->wantMusic);
        EXPECT_EQ(settingsFile(), settings);
        storyboard->hideOverlay({.effect = "fade", .time = 10});
        frames(5);
    }
}

// The play scene and the game-over overlay on their way in.
TEST_F(BackKeyTest, DuringThePlaySceneAndGameOverEntrances) {
    leaveFor("scene.Play", "fadeOver");
    frames(2);
    backKey();
    ASSERT_TRUE(waitForScene("scene.Play"));
    frames(5);
    EXPECT_EQ(storyboard->getOverlayCount(), 0) << "no pause before the game is on screen";
    EXPECT_FALSE(PAU->isPlayPaused);
    EXPECT_TRUE(sceneFullyShown("scene.Play"));

    storyboard->showOverlay("dialog.GameOver",
                            {.effect = "fade",
                             .time = 300,
                             .params = {{"layout", BoardLayouts::DEFAULT_KEY}, {"score", 2}, {"didFinish", true}},
                             .isModal = true});
    frames(2);
    backKey();  // the overlay's back key: the same board again
    ASSERT_TRUE(waitFor([&] { return current() == "scene.Redo"; }, 10));
    ASSERT_TRUE(waitForScene("scene.Play", 90));
    frames(5);
    EXPECT_EQ(storyboard->getOverlayCount(), 0);
    EXPECT_TRUE(sceneFullyShown("scene.Play"));
    EXPECT_EQ(storyboard->getScene("dialog.GameOver"), nullptr);
}

}  // namespace
