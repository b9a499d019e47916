/*
 * Tests the keypad's codes and its closing. The code table feeds keys straight to a fresh
 * CodeEntry through pushKey(), while the other tests tap the keypad that CodeEntryFixture opens
 * over the info screen. From there they follow a reset code through its feedback and native alert
 * to the settings in memory and on disk, and check that the keypad goes away completely.
 */
#include "dialog/CodeEntry.h"

#include "VersionData.h"
#include "dialog/CodeEntryFixture.h"

namespace {

class CodeEntryTest : public CodeEntryFixture {
protected:
    // Needs an open keypad, as the pointer is not checked.
    double feedbackAlpha() const { return keypad()->feedback()->group->alpha; }
};

}  // namespace

TEST_F(CodeEntryTest, WholeHistoryIsComparedWithTheKnownSequences) {
    using A = CodeEntry::Action;
    const std::string reset = VER->keypadResetCode;
    struct Case {
        std::string keys;
        A last;
        std::string historyAfter;
    };
    // A match needs the whole history, not just its end: one extra key in front of the code spoils
    // it. The # key empties the history, so "9#" before the code does no harm. A recognised
    // sequence empties it too, while an unknown one stays. The case starting with 5 has the right
    // length and one wrong digit, so it relies on the code not starting with 5.
    const Case cases[] = {
        {"*", A::ToggleDebug, ""},
        {"1*", A::None, "1*"},
        {"#*", A::ToggleDebug, ""},
        {"**", A::ToggleDebug, ""},  // the history was cleared by the first
        {reset, A::OfferReset, ""},
        {"7" + reset, A::None, "7" + reset},
        {"5" + reset.substr(1), A::None, "5" + reset.substr(1)},
        {"9#" + reset, A::OfferReset, ""},
        {"12#", A::None, ""},
    };
    EXPECT_EQ(reset, "480051926314");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // A new object for each case, so no keys carry over from the one before.
        CodeEntry fresh;
        A last = A::None;
        for (char k : c.keys) last = fresh.pushKey(std::string(1, k));
        EXPECT_EQ(last, c.last);
        EXPECT_EQ(fresh.codeButtonHistory(), c.historyAfter);
    }
}

TEST_F(CodeEntryTest, ResetCodeAnsweredYesResetsEverySettingAndAllProgressAndSaves) {
    // Values that differ from the defaults are saved first, so the checks below can tell a real
    // reset from settings that never changed.
    USR->data->wantMusic = false;
    USR->data->starthole = "random";
    USR->data->launchCount = 7;
    USR->data->stats.begin()->second = {4, 1, 900, 3, 12};
    USR->save();
    console();

    type(VER->keypadResetCode);
    EXPECT_DOUBLE_EQ(feedbackAlpha(), 1);
    EXPECT_EQ(keypad()->feedback()->fore->text(), "reset");
    ASSERT_TRUE(engine->native().alertShowing());
    EXPECT_EQ(keypad()->codeButtonHistory(), "");
    // Button 1 confirms the reset; the next test declines with button 2.
    engine->native().answerAlert(1);

    // Memory and file are checked separately, since a reset that was not saved would pass the
    // first check alone.
    EXPECT_EQ(USR->data->toJson(), USR->defaults().toJson());
    const nlohmann::json saved = nlohmann::json::parse(settingsFile());
    EXPECT_EQ(saved["wantMusic"], true);
    EXPECT_EQ(saved["starthole"], "default");
    EXPECT_EQ(saved["launchCount"], 0);
    EXPECT_EQ(saved["stats"].begin()->at(0), 0);
    EXPECT_NE(console().find("#KWBN# RIS"), std::string::npos) << "immersive mode restored";
}

TEST_F(CodeEntryTest, ResetCodeAnsweredNoChangesNothingButShowedTheFeedback) {
    USR->data->wantSound = false;
    USR->save();
    const std::string before = settingsFile();
    console();
    type(VER->keypadResetCode);
    ASSERT_TRUE(engine->native().alertShowing());
    engine->native().answerAlert(2);
    // At 30 frames a second this is 500 ms, half way through the fade; the 20 frames that follow
    // bring it to about 1167 ms, past its end.
    frames(15);
    EXPECT_GT(feedbackAlpha(), 0);
    EXPECT_LT(feedbackAlpha(), 1) << "fading out over a second";
    frames(20);
    EXPECT_DOUBLE_EQ(feedbackAlpha(), 0);
    EXPECT_FALSE(USR->data->wantSound);
    EXPECT_EQ(settingsFile(), before);
    EXPECT_NE(console().find("#KWBN# RIS"), std::string::npos);
}

TEST_F(CodeEntryTest, CloseButtonAndBackKeyHideTheKeypadOverTheInfoScreen) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        // The first round has closed the keypad, so the second opens it again. Keys are typed
        // first to show that an unfinished code does not hold it open.
        if (!keypad()) showKeypad();
        type("12");
        if (byKey) key("back");
        else tapOn(keypad()->closeButton()->object().get());
        frames(10);
        EXPECT_EQ(storyboard->getOverlayCount(), 0);
        EXPECT_EQ(storyboard->getCurrentSceneName(), Info::NAME);
    }
}

// Two back presses less than 200 ms apart (here 1, 2 and 5 frames): the
// second must not stop the keypad's own fade out, which would leave it half
// closed and deaf to every key. Afterwards the info screen answers again.
TEST_F(CodeEntryTest, DoubleBackKeyStillClosesTheKeypadFully) {
    // At 30 frames a second these gaps are about 33, 67 and 167 ms.
    for (int gap : {1, 2, 5}) {
        SCOPED_TRACE("frames between the presses: " + std::to_string(gap));
        if (!keypad()) showKeypad();
        ASSERT_TRUE(waitForOverlay(CodeEntry::NAME));
        key("back");
        frames(gap);
        key("back");
        EXPECT_TRUE(waitForNoOverlay());
        EXPECT_EQ(storyboard->getScene(CodeEntry::NAME), nullptr) << "the keypad was destroyed";
        EXPECT_EQ(storyboard->getTopmostSceneName(), Info::NAME) << "the back key goes to the info screen";
        EXPECT_FALSE(storyboard->isTouchBlocked());
        EXPECT_EQ(engine->unhandledErrors(), 0);
    }
}

TEST_F(CodeEntryTest, EveryKeyLabelScalesWithItsKeyWhilePressed) {
    // The keys are in reading order from index 0, so index 4 is the key labelled 5.
    const plat::Ref<Button>& key5 = keypad()->keys()[4];
    const plat::Bounds b = key5->object()->contentBounds();
    // Only the start of the touch is sent, which holds the key down while the scales are read. The
    // label is a separate object and has to be scaled along with its key.
    engine->events().injectTouch(plat::TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    EXPECT_DOUBLE_EQ(key5->object()->xScale, 1.1);
    EXPECT_DOUBLE_EQ(key5->child->xScale, 1.1);
    engine->events().injectTouch(plat::TouchPhase::Ended, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    EXPECT_DOUBLE_EQ(key5->child->xScale, 1);
    // The full press and release enters the key once.
    EXPECT_EQ(keypad()->codeButtonHistory(), "5");
}
