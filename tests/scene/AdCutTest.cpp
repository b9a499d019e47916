/*
 * Plays the ad cut scene against a scripted ad network and checks on which frame it leaves for its
 * next scene: after a close, an error, no ad, or no answer at all. Tests enter through
 * enterAdCut(), let the network act, and count with framesUntilMovedOn(). Scene and network meet
 * in the state behind ADM, where adDisplayed tells that the ad is up and adSceneShouldAdvance that
 * the scene may leave. The steps of the scene's life are read back from the lines traced under
 * "ADC".
 */
#include "scene/AdCut.h"

#include "core/AdFixture.h"

namespace {

class AdCutTest : public AdFixture {
protected:
    void SetUp() override {
        AdFixture::SetUp();
        startAds();
        makeScenes();
    }

    // Goes to the ad cut scene as an overlay does and runs frames until it
    // has entered. Returns the scene.
    AdCut* enterAdCut(const nlohmann::json& params) {
        storyboard->gotoScene(AdCut::NAME, {.effect = "fade", .time = 10, .params = params});
        // Stops on the very frame the entry is traced, so the frame counts in the tests start from
        // there. Five frames without an entry fail the check below.
        for (int i = 0; i < 5 && !entered(); ++i) frames(1);
        auto* cut = dynamic_cast<AdCut*>(storyboard->getScene(AdCut::NAME));
        EXPECT_TRUE(entered());
        return cut;
    }
    bool entered() const {
        // Looks through the whole log, so an entry from an earlier visit counts too unless the log
        // was cleared in between.
        for (const std::string& line : traced("ADC"))
            if (line == "enterScene()") return true;
        return false;
    }
    // Frames until the scene asks for its next scene (at most `limit`).
    int framesUntilMovedOn(int limit = 200) {
        // Steps first and looks afterwards, so the smallest result is 1, meaning the scene left on
        // the very next frame. -1 means it was still there after the limit.
        for (int n = 1; n <= limit; ++n) {
            frames(1);
            if (storyboard->getCurrentSceneName() != AdCut::NAME) return n;
        }
        return -1;
    }

    const nlohmann::json wantAdFor(const char* next) const { return {{"nextScene", next}, {"wantAd", true}}; }
};

TEST_F(AdCutTest, NeverAnsweringNetworkIsLeftOnTheNinetyFirstFrame) {
    AdCut* cut = enterAdCut(wantAdFor("scene.Select"));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(net->shows, 1);
    EXPECT_FALSE(ADM->adSceneShouldAdvance);
    // After 90 frames without an answer the scene is still there; the next one moves on.
    EXPECT_EQ(framesUntilMovedOn(), 91);
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Select");
}

// While the ad covers the screen the player is looking at it: those frames
// do not count towards the limit, however long the ad stays up.
TEST_F(AdCutTest, FramesUnderADisplayedAdDoNotCountTowardsTheLimit) {
    net->loaded = true;
    AdCut* cut = enterAdCut(wantAdFor("scene.Select"));
    ASSERT_NE(cut, nullptr);
    frames(30);  // 30 frames before the network says the ad is up
    net->emit("displayed");
    EXPECT_TRUE(ADM->adDisplayed);
    frames(200);
    // 30 + 200 frames have passed, far more than the 91 after which an unanswered scene leaves.
    EXPECT_EQ(storyboard->getCurrentSceneName(), AdCut::NAME) << "not left under the ad";
    net->close();
    EXPECT_FALSE(ADM->adDisplayed);
    EXPECT_EQ(framesUntilMovedOn(), 1);
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Select");
}

TEST_F(AdCutTest, ClosingOrFailingMovesOnAtTheNextFrame) {
    for (bool closes : {true, false}) {
        SCOPED_TRACE(closes ? "closed" : "error");
        frames(10);  // the previous round's scene has settled
        net->loaded = true;
        // Without this, entered() would find the first round's line in the second round, and
        // enterAdCut() would return before stepping a single frame.
        clearLog();
        enterAdCut(wantAdFor("scene.Redo"));
        frames(5);
        // Still here after five frames, so the move that follows comes from the close or the error
        // and not from the frame limit.
        ASSERT_EQ(storyboard->getCurrentSceneName(), AdCut::NAME);
        if (closes)
            net->close();
        else
            net->fail("internal error");
        EXPECT_EQ(framesUntilMovedOn(), 1);
        EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Redo");
    }
}

TEST_F(AdCutTest, NoAdLoadedMovesOnAtOnce) {
    net->loaded = false;
    net->loading = ScriptedAdNetwork::Loading::Never;
    enterAdCut(wantAdFor("scene.Title"));
    EXPECT_EQ(net->shows, 0);
    EXPECT_EQ(framesUntilMovedOn(), 1);
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Title");
}

TEST_F(AdCutTest, WithoutParametersItShowsNothingAndGoesToPlay) {
    // Lowered by hand first, so the check below proves that the scene raised it itself.
    ADM->adSceneShouldAdvance = false;
    enterAdCut(nullptr);
    EXPECT_EQ(net->shows, 0);
    EXPECT_TRUE(ADM->adSceneShouldAdvance);
    EXPECT_EQ(framesUntilMovedOn(), 1);
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Play");
}

TEST_F(AdCutTest, MovesOnOnceAndSetsTheAdTimeWhenDestroyed) {
    ADM->lastAdTime = 5;
    AdCut* cut = enterAdCut(wantAdFor("scene.Options"));
    ASSERT_NE(cut, nullptr);
    EXPECT_TRUE(cut->onBackKeyPress()) << "the back key is swallowed";
    net->close();
    frames(1);
    EXPECT_TRUE(cut->hasMovedOn());
    // The scene is still alive during the cross-fade. A second close and a raised flag must not
    // make it ask for the next scene again, which the single "nextScene()" line at the end
    // confirms.
    net->close();
    ADM->adSceneShouldAdvance = true;
    frames(3);
    EXPECT_EQ(ADM->lastAdTime, 5) << "not before the scene is destroyed";

    // The clock is moved while the scene still lives, so 2000 can only have been recorded at its
    // destruction, not when the ad closed.
    nowSeconds = 2000;
    frames(10);  // the 200 ms cross-fade ends; the scene goes
    // From here on cut points to a destroyed scene and must not be used.
    EXPECT_EQ(storyboard->getScene(AdCut::NAME), nullptr);
    EXPECT_EQ(ADM->lastAdTime, 2000);

    std::vector<std::string> lines = traced("ADC");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "nextScene() scene.Options"), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"createScene()", "enterScene()", "nextScene() scene.Options",
                                               "exitScene()", "destroyScene()"}));
}

TEST_F(AdCutTest, CoversTheScreenInBlackAndRemovesTheOtherScenes) {
    enterAdCut(wantAdFor("scene.Select"));
    EXPECT_EQ(storyboard->getScene("start"), nullptr);
    engine->step();
    const plat::ContentMetrics& m = engine->display().metrics();
    // Two opposite corners, one pixel in, and the centre: a cover too small or out of place would
    // let a corner show through.
    for (auto [px, py] : {std::pair{1, 1}, std::pair{m.pixelWidth - 2, m.pixelHeight - 2},
                          std::pair{m.pixelWidth / 2, m.pixelHeight / 2}}) {
        plat::Color c = engine->display().readPixel(px, py);
        EXPECT_LT(c.r + c.g + c.b, 0.05) << px << "," << py;
    }
}

}  // namespace
