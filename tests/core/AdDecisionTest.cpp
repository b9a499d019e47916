/*
 * Checks when an overlay wants an ad, and whether leaving it leads through the ad scene or
 * straight to the next scene. The decision depends on the build kind, the games begun and the time
 * since ADM->lastAdTime, measured on a clock the tests move by hand. Deciding fills lastAdTime if
 * it is empty; leaving looks again at whether an ad is loaded, so the two steps can disagree. A
 * scripted network controls loading and counts requests and shows.
 */
#include "core/AdDecision.h"

#include "AdFixture.h"

namespace {

class AdDecisionTest : public AdFixture {
protected:
    // The override replaces the inherited set-up, so that must be called explicitly, before the
    // ads and scenes are made.
    void SetUp() override {
        AdFixture::SetUp();
        startAds();
        makeScenes();
    }
};

// One overlay created at `now`, after an earlier one (or none) at `last`.
struct DecisionCase {
    // Also the source of the generated test name, so it must stay distinct after everything but
    // letters and digits is dropped.
    const char* what;
    bool isAdFree;
    int gamesBegun;
    // Empty means no overlay has come before, which differs from 0, a real time long past.
    std::optional<long long> last;
    bool want;
};

class AdDecisionTableTest : public AdDecisionTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(AdDecisionTableTest, WantsAnAdExactlyWhenDue) {
    const DecisionCase& c = GetParam();
    setBuild(c.isAdFree);
    setGamesBegun(c.gamesBegun);
    ADM->lastAdTime = c.last;
    AdDecision d = AdDecision::decide("POZ.AD");
    EXPECT_EQ(d.wantToShowAd, c.want);
    EXPECT_TRUE(d.ableToShowAd);
    // An existing time must survive the decision unchanged; an empty one becomes the current time.
    EXPECT_EQ(ADM->lastAdTime, c.last.value_or(nowSeconds)) << "only the first overlay sets it";
    EXPECT_EQ(d.leaveThroughAdCut(), c.want);
}

// The clock stands at 1000, so 910 is 90 seconds ago and too recent, while 909 is 91 and due. Rows
// with a last time of 0 are far past that limit, which leaves the game count or the build kind to
// settle the result.
INSTANTIATE_TEST_SUITE_P(
    Edges, AdDecisionTableTest,
    ::testing::Values(DecisionCase{"first overlay of the run", false, 50, std::nullopt, false},
                      DecisionCase{"90 s after the last ad", false, 6, 910, false},
                      DecisionCase{"91 s after the last ad", false, 6, 909, true},
                      DecisionCase{"5 games begun", false, 5, 0, false},
                      DecisionCase{"6 games begun", false, 6, 0, true},
                      DecisionCase{"ad-free build", true, 50, 0, false}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or punctuation in parameter names: "5 games begun"
        // becomes "5gamesbegun".
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

TEST_F(AdDecisionTest, OverlaysThroughARunCountFromTheFirstOne) {
    setGamesBegun(6);
    // No ad is wanted yet, but this call starts the wait. The later calls use another tag and
    // still count from here: 90 seconds is too early, 91 is enough.
    EXPECT_FALSE(AdDecision::decide("POZ.AD").wantToShowAd);
    nowSeconds += 90;
    EXPECT_FALSE(AdDecision::decide("OVR.AD").wantToShowAd);
    nowSeconds += 1;
    EXPECT_TRUE(AdDecision::decide("OVR.AD").wantToShowAd);
}

TEST_F(AdDecisionTest, TracesBothValuesUnderTheOverlaysTag) {
    setGamesBegun(6);
    ADM->lastAdTime = 0;
    AdDecision::decide("OVR.AD");
    EXPECT_EQ(traced("OVR.AD"), (std::vector<std::string>{"wantToShowAd=true ableToShowAd=true"}));
}

TEST_F(AdDecisionTest, WantedButLoadedLateIsShown) {
    setGamesBegun(6);
    ADM->lastAdTime = 0;
    net->loaded = false;
    net->loading = ScriptedAdNetwork::Loading::Late;
    // Taken as a baseline because requests made during set-up may already be in the list.
    size_t asked = net->requests.size();
    AdDecision d = AdDecision::decide("POZ.AD");
    EXPECT_TRUE(d.wantToShowAd);
    EXPECT_FALSE(d.ableToShowAd);
    EXPECT_EQ(net->requests.size(), asked + 1) << "a wanted ad that is not loaded is asked for";

    // The load finishes between deciding and leaving, so leaveFor() has to refresh ableToShowAd
    // for the ad scene to be chosen.
    net->finishLoad();
    EXPECT_TRUE(d.leaveFor("scene.Select", {.effect = "fadeOver", .time = 200}));
    EXPECT_TRUE(d.ableToShowAd);
    EXPECT_EQ(storyboard->getCurrentSceneName(), AdCut::NAME);
    frames(3);
    auto* cut = dynamic_cast<AdCut*>(storyboard->getCurrentScene());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(net->shows, 1);
}

TEST_F(AdDecisionTest, WantedButNeverLoadedIsSkippedWithoutRestartingTheWait) {
    setGamesBegun(6);
    ADM->lastAdTime = 0;
    net->loaded = false;
    net->loading = ScriptedAdNetwork::Loading::Never;
    AdDecision d = AdDecision::decide("POZ.AD");
    EXPECT_TRUE(d.wantToShowAd);
    EXPECT_FALSE(d.leaveFor("scene.Redo", {.effect = "fadeOver", .time = 200}));
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Redo");
    frames(10);
    // A skipped ad leaves the time alone, so the wait does not begin again.
    EXPECT_EQ(ADM->lastAdTime, 0);
    EXPECT_EQ(net->shows, 0);
}

TEST_F(AdDecisionTest, LeavingCancelsRunningAnimations) {
    auto dot = engine->display().newRect(engine->display().stage(), 0, 0, 10, 10);
    plat::TransitionId id = engine->transitions().to(dot, {.time = 1000, .x = 100});
    // A default-constructed decision wants no ad, so leaving goes directly to the named scene.
    AdDecision d;  // decided against an ad
    EXPECT_FALSE(d.leaveFor("scene.Title", {.effect = "fadeOver", .time = 200}));
    // No frame has been run since the transition began, so only leaveFor() can have ended it.
    EXPECT_FALSE(engine->transitions().isRunning(id));
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Title");
    dot->removeSelf();
}

TEST_F(AdDecisionTest, WithoutTheAdServiceNoAdIsWanted) {
    // With no ad service, decide() must still return a usable decision, even with plenty of games
    // begun.
    ADM.reset();
    setGamesBegun(50);
    AdDecision d = AdDecision::decide("POZ.AD");
    EXPECT_FALSE(d.wantToShowAd);
    EXPECT_FALSE(d.leaveThroughAdCut());
}

}  // namespace
