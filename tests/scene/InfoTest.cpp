/*
 * Runs the info screen inside the whole headless game and checks its hidden way to the keypad, its
 * links, its ways out and its layout. Buttons are pressed with real taps, and the result is read
 * from the current scene, the topmost overlay, or the native calls that nativeLog() records.
 * Leaving the screen destroys the scene, so tests that come back must ask info() for its controls
 * again. The same holds after start(), which begins a new run of the game.
 */
#include "scene/Info.h"

#include "MenuFixture.h"
#include "VersionData.h"
#include "platform/services/DesktopNative.h"

namespace {

class InfoTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        toInfo();
    }
    void toInfo() {
        // Does nothing when the screen is already up, so a loop can call it at the top of each
        // round whether or not the last press left the screen.
        if (storyboard->getCurrentSceneName() == Info::NAME) return;
        go(Info::NAME);
        frames(5);
    }
    // Looks the scene up at each call; a reference kept across a visit elsewhere would point to a
    // destroyed scene.
    Info& info() {
        Info* scene = current<Info>();
        EXPECT_NE(scene, nullptr);
        return *scene;
    }
    void press(const plat::Ref<Button>& button) {
        // A failed ASSERT leaves only this helper: the test is marked as failed but the caller
        // runs on.
        ASSERT_TRUE(button);
        tapOn(button->object().get());
    }
    void pressVersion(int times) {
        for (int i = 0; i < times; ++i) press(info().controls().version);
    }
    bool keypadShown() const { return storyboard->getTopmostOverlayName() == "dialog.CodeEntry"; }
};

}  // namespace

TEST_F(InfoTest, FivePressesInARowOnTheVersionOpenTheKeypad) {
    pressVersion(4);
    frames(5);
    EXPECT_FALSE(keypadShown());
    EXPECT_EQ(info().codeButtonPressCount(), 4);
    pressVersion(1);
    // The fifth press takes the count back to 0 rather than to 5, so the next opening needs five
    // fresh presses.
    EXPECT_EQ(info().codeButtonPressCount(), 0);
    frames(5);
    EXPECT_TRUE(keypadShown());
    EXPECT_EQ(storyboard->getTopmostOverlay()->modalParentName, Info::NAME);
}

TEST_F(InfoTest, AnyOtherButtonOrANewVisitStartsTheCountAgain) {
    pressVersion(4);
    // The link stays on this screen, so the count must be cleared by the press itself and not by a
    // rebuilt scene. Altogether there are eight version presses, but no five in a row.
    nativeLog([&] { press(info().controls().facebook); });
    pressVersion(4);
    frames(5);
    EXPECT_FALSE(keypadShown()) << "the link button cleared the count";

    press(info().controls().scoring);
    frames(10);
    ASSERT_EQ(storyboard->getCurrentSceneName(), "scene.Scoring");
    toInfo();
    EXPECT_EQ(info().codeButtonPressCount(), 0);
    pressVersion(4);
    frames(5);
    EXPECT_FALSE(keypadShown());
    // The fifth press since the return opens the keypad, so the new visit began at 0 and not at
    // some leftover count.
    pressVersion(1);
    frames(5);
    EXPECT_TRUE(keypadShown());
}

TEST_F(InfoTest, RateRecordsTheChoiceSavesAndOpensTheStorePage) {
    const std::string log = nativeLog([&] { press(info().controls().rate); });
    EXPECT_TRUE(USR->data->hasRated);
    // Reads the stored settings as well as the flag above, since a choice held only in memory
    // would be lost with the run.
    EXPECT_NE(settingsFile().find("\"hasRated\":true"), std::string::npos);
    EXPECT_NE(log.find("openURL " + VER->linkStoreApp), std::string::npos) << log;
    EXPECT_EQ(storyboard->getCurrentSceneName(), Info::NAME);
}

TEST_F(InfoTest, ContactButtonsOpenTheSocialPagesAndTheSupportEmail) {
    const std::string mailto = plat::DesktopNative::mailtoLink(VER->emailUsTo, VER->emailUsSubject, VER->emailUsBody);
    // The buttons can be collected once up front, because none of these presses leaves the screen.
    const std::pair<plat::Ref<Button>, std::string> cases[] = {
        {info().controls().facebook, VER->linkFacebook},
        {info().controls().twitter, VER->linkTwitter},
        {info().controls().email, mailto},
    };
    EXPECT_EQ(VER->emailUsBody, "Regarding Vellora version 1.1.2:");
    for (const auto& [button, link] : cases) {
        const std::string log = nativeLog([&] { press(button); });
        // The newline closes the match, so a longer address that merely begins with the expected
        // link does not pass.
        EXPECT_NE(log.find("openURL " + link + "\n"), std::string::npos) << log;
    }
}

TEST_F(InfoTest, ButtonsLeadToTheirScreens) {
    struct Case {
        // A pointer to the member, not to a button: each round applies it to the controls of the
        // scene then alive, because the earlier round's scene went away with its buttons.
        plat::Ref<Button> Info::Controls::*button;
        const char* target;
    };
    const Case cases[] = {{&Info::Controls::stats, "scene.Stats"},
                          {&Info::Controls::scoring, "scene.Scoring"},
                          {&Info::Controls::moreGames, "scene.MoreGames"},
                          {&Info::Controls::back, "scene.Title"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        toInfo();
        press(info().controls().*c.button);
        frames(10);
        EXPECT_EQ(storyboard->getCurrentSceneName(), c.target);
    }
    toInfo();
    key("back");
    frames(10);
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Title") << "the back key";
    EXPECT_EQ(storyboard->getScene(Info::NAME), nullptr) << "the info screen is rebuilt on the next visit";
}

TEST_F(InfoTest, ShowsTheVersionAndLaysTheRowsOutByDevice) {
    auto* version = dynamic_cast<plat::Text*>(info().controls().version->object().get());
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), "Version: 1.1.2d");
    EXPECT_DOUBLE_EQ(version->alpha, 0.5);
    // The phone's rows start at 150 and stand 80 apart: scoring at 150 + 80 = 230, rate two and a
    // half steps down at 150 + 200 = 350. The tablet below uses 130 and 70, which gives 200 and
    // 305.
    EXPECT_DOUBLE_EQ(info().controls().stats->object()->y, 150);
    EXPECT_DOUBLE_EQ(info().controls().scoring->object()->y, 230);
    EXPECT_DOUBLE_EQ(info().controls().rate->object()->y, 350);

    // 1024 / 768 is about 1.33, while the phone's 960 / 540 is about 1.78. The new run replaces
    // the old screen, so version above must not be used any more.
    start(768, 1024);  // a tablet: pixel aspect below 1.5
    toInfo();
    EXPECT_DOUBLE_EQ(info().controls().stats->object()->y, 130);
    EXPECT_DOUBLE_EQ(info().controls().scoring->object()->y, 200);
    EXPECT_DOUBLE_EQ(info().controls().rate->object()->y, 305);
    EXPECT_DOUBLE_EQ(info().controls().back->object()->y, engine->display().metrics().actualContentHeight - 40);
}
