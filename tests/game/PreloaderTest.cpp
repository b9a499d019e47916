// The preloader without an engine: every step traced in order, steps whose
// service is missing skipped, and a second call that does nothing.
#include "game/Preloader.h"

#include <gtest/gtest.h>

#include <sstream>

#include "VersionData.h"
#include "core/AdManager.h"
#include "core/PauseManager.h"
#include "core/ScriptedAdNetwork.h"
#include "core/SocialManager.h"
#include "core/TestFiles.h"
#include "core/UserData.h"
#include "core/Utility.h"

namespace {

// Services are reached through the globals reset below, so a test puts in place only what its case
// needs and the rest stay null. The clock always reads 0, and the utility writes its trace into
// `out`, where lines() picks it up.
struct PreloaderTest : ::testing::Test {
    void SetUp() override { UTL = std::make_unique<Utility>(out, [] { return 0.0; }, random); }
    // The globals outlive a fixture, while the utility and the user data were built on its members
    // `out`, `random` and `files`. Dropping them here comes before those members go and lets the
    // next test start with no services.
    void TearDown() override {
        UTL.reset();
        USR.reset();
        PAU.reset();
        ADM.reset();
        SOC.reset();
        VER.reset();
    }
    // The trace texts, one a line, without their stamps.
    std::string lines() {
        std::string result, line;
        // A line without a stamp is kept whole, since find then gives npos and substr takes
        // everything.
        std::istringstream in(out.str());
        while (std::getline(in, line)) result += line.substr(0, line.find(" (@")) + "\n";
        // Emptying the stream makes each call return only what was traced since the last one, so
        // an empty result proves that nothing ran in between.
        out.str({});
        return result;
    }

    std::ostringstream out;
    plat::Random random{1};
    TestFiles files;
    class Preloader pre;
};

}  // namespace

TEST_F(PreloaderTest, MissingServicesAreSkippedAndEveryStepIsTraced) {
    pre.preload();
    EXPECT_TRUE(pre.isPreloaded());
    EXPECT_EQ(lines(),
              "#KWBN# PRE start\n#KWBN# PRE cpre\n#KWBN# PRE usr\n#KWBN# PRE aud\n#KWBN# PRE csh\n"
              "#KWBN# PRE cpost\n");
}

TEST_F(PreloaderTest, LoadsCountsAndSavesTheUserDataOnce) {
    PAU = std::make_unique<PauseManager>();
    // Set beforehand, so that finding it false afterwards shows the preloader cleared it.
    PAU->isPlayPaused = true;
    USR = std::make_unique<UserData>(&files);
    pre.preload();
    ASSERT_TRUE(USR->data);
    EXPECT_EQ(USR->data->launchCount, 1);
    EXPECT_FALSE(PAU->isPlayPaused);
    EXPECT_NE(files.get("settings.bin").find("\"launchCount\":1"), std::string::npos);
    lines();

    pre.preload();
    EXPECT_EQ(USR->data->launchCount, 1);
    EXPECT_EQ(lines(), "");
}

// Spread over frames: a part a call, the same steps in the same order, the
// user data loaded and saved once; done after the last part.
TEST_F(PreloaderTest, InPartsTheSameStepsOneACall) {
    USR = std::make_unique<UserData>(&files);
    // Starts at 1 because the call that returns true never enters the loop body: three unfinished
    // calls take it from 1 to 4.
    int calls = 1;
    while (!pre.preloadStep()) {
        EXPECT_FALSE(pre.isPreloaded());
        // Ends the test if the preloader never reports that it is done.
        ASSERT_LT(++calls, 20);
    }
    EXPECT_EQ(calls, 4);  // user data, audio, images (no cache here), the rest
    EXPECT_TRUE(pre.isPreloaded());
    EXPECT_EQ(lines(),
              "#KWBN# PRE start\n#KWBN# PRE cpre\n#KWBN# PRE usr\n#KWBN# PRE aud\n#KWBN# PRE csh\n"
              "#KWBN# PRE cpost\n");
    ASSERT_TRUE(USR->data);
    EXPECT_EQ(USR->data->launchCount, 1);
    EXPECT_TRUE(pre.preloadStep());
    pre.preload();
    EXPECT_EQ(lines(), "");
    EXPECT_EQ(USR->data->launchCount, 1);
}

TEST_F(PreloaderTest, AdServiceStartsUnlessTheBuildIsAdFree) {
    for (bool adFree : {false, true}) {
        VersionData version;
        version.isAdFree = adFree;
        VER = std::make_unique<const VersionData>(version);
        auto network = std::make_unique<ScriptedAdNetwork>();
        // Moving the pointer hands over ownership but leaves the network where it is, so this
        // reference can still read its counter while the manager holds it.
        ScriptedAdNetwork& net = *network;
        ADM = std::make_unique<AdManager>(std::move(network), true);
        ADM->adSceneShouldAdvance = true;
        // A new preloader for each pass, as one that has already run would skip every step.
        class Preloader fresh;
        fresh.preload();
        EXPECT_EQ(ADM->isStarted(), !adFree) << adFree;
        EXPECT_EQ(net.inits, adFree ? 0 : 1) << adFree;
        EXPECT_EQ(ADM->admobAppID, adFree ? "" : VER->admobAppID) << adFree;
        EXPECT_EQ(ADM->admobFullscreenID, adFree ? "" : VER->admobInterstitialID) << adFree;
        EXPECT_FALSE(ADM->adSceneShouldAdvance) << adFree;
    }
}

TEST_F(PreloaderTest, SharingServiceGetsTheShareTextsOfTheBuild) {
    VER = std::make_unique<const VersionData>(plat::DeviceInfo{});
    SOC = std::make_unique<SocialManager>(nullptr, nullptr);
    pre.preload();
    EXPECT_TRUE(SOC->emailInited);
    EXPECT_TRUE(SOC->socialInited);
    EXPECT_EQ(SOC->emailSubject, "Check out my score in Vellora");
    // The mail body carries the store link in its text, while the social message leaves it out and
    // passes it separately as the URL.
    EXPECT_EQ(SOC->emailBody, "Check out my score in Vellora! Can you do better?? " + VER->linkStoreApp);
    EXPECT_EQ(SOC->socialMessage, "Check out my score in Vellora! Can you do better??");
    EXPECT_EQ(SOC->socialUrl, VER->linkStoreApp);
}
