/*
 * Drives the ad service against a scripted network and checks what it asks for, what it traces and
 * when it lets an ad cut scene move on. A test sets the network's replies, starts the service and
 * then sends events or runs frames. startAds() ends with the init event, which reads the consent
 * status and asks for the first ad, so replies must be set before it. Results are read back
 * through net, a plain pointer into the network that ADM owns, so a test that replaces ADM must
 * repoint net too.
 */
#include "core/AdManager.h"

#include <cctype>

#include "AdFixture.h"

namespace {

using Lines = std::vector<std::string>;

class AdManagerTest : public AdFixture {};

// The second init() must not start the network again. The init event is not sent here, so the
// request list stays empty.
TEST_F(AdManagerTest, InitStartsTheNetworkWithTheApplicationIdOnce) {
    ADM->setAdmobIDs("app-id", "banner-id", "interstitial-id");
    EXPECT_EQ(ADM->admobBannerID, "banner-id");
    ADM->init();
    ADM->init();
    EXPECT_EQ(net->inits, 1);
    EXPECT_EQ(net->initOptions.appId, "app-id");
    EXPECT_FALSE(net->initOptions.testMode);
    EXPECT_DOUBLE_EQ(net->initOptions.videoAdVolume, 0.5);
    EXPECT_TRUE(net->requests.empty()) << "the first ad is asked for on the network's init event";
}

// The network claims a loaded ad from the outset, so a false answer here comes from the service
// not having been started. Showing then sets the advance flag without reaching the network.
TEST_F(AdManagerTest, BeforeInitNothingIsLoadedOrAskedFor) {
    net->loaded = true;
    EXPECT_FALSE(ADM->haveAdmobFullscreenAd());
    ADM->loadAdmobFullscreenAd();
    EXPECT_TRUE(net->requests.empty());
    ADM->showAdmobFullscreenAd();
    EXPECT_EQ(net->shows, 0);
    EXPECT_TRUE(ADM->adSceneShouldAdvance) << "an ad cut scene must not wait for a network never started";
}

// The consent state, read once at the init event and again 500 ms later.
struct ConsentCase {
    const char* form;
    const char* consent;
    std::optional<bool> stateAtOnce;  // after the init event
    bool formLoadedAtOnce;
    bool stateLater;                  // after the timer: always settled
    int formLoadsInAll;
};

class ConsentTest : public AdManagerTest, public ::testing::WithParamInterface<ConsentCase> {};

// Takes one row through both readings. With "available" and "required" the state is open after the
// init event and one form load has gone out; the timer loads the form a second time and settles
// the state to false.
TEST_P(ConsentTest, SettlesAsTheStatusSays) {
    const ConsentCase& c = GetParam();
    net->consentInfo = {c.form, c.consent};
    startAds();
    EXPECT_EQ(net->underage, false);
    EXPECT_EQ(ADM->consent(), c.stateAtOnce);
    EXPECT_EQ(net->consentFormLoads, c.formLoadedAtOnce ? 1 : 0);
    ASSERT_EQ(net->requests.size(), 1u);
    // An undecided state goes out as no consent, so the first request does not wait for the timer.
    EXPECT_EQ(net->requests[0].hasUserConsent, c.stateAtOnce.value_or(false));
    EXPECT_EQ(net->requests[0].unitId, "interstitial-id");
    EXPECT_TRUE(net->requests[0].designedForFamilies);
    EXPECT_TRUE(net->requests[0].childSafe);

    // At 30 frames a second the timer falls due on frame 15; the two frames after these end at 533
    // ms and pass it.
    frames(14);  // 467 ms
    EXPECT_EQ(ADM->consent(), c.stateAtOnce);
    frames(2);
    EXPECT_EQ(ADM->consent(), c.stateLater);
    EXPECT_EQ(net->consentFormLoads, c.formLoadsInAll);

    // Once settled the status is not read again.
    int reads = net->statusReads;
    // With an ad ready no request would go out, so the flag is cleared to force one whose consent
    // value can be compared.
    net->loaded = false;
    ADM->loadAdmobFullscreenAd();
    EXPECT_EQ(net->statusReads, reads);
    EXPECT_EQ(net->requests.back().hasUserConsent, c.stateLater);
}

INSTANTIATE_TEST_SUITE_P(Statuses, ConsentTest,
                         ::testing::Values(ConsentCase{"available", "obtained", true, false, true, 0},
                                           ConsentCase{"available", "notRequired", true, false, true, 0},
                                           ConsentCase{"available", "required", std::nullopt, true, false, 2},
                                           ConsentCase{"available", "unknown", std::nullopt, true, false, 2},
                                           ConsentCase{"unavailable", "obtained", false, false, false, 0}),
                         [](const auto& info) {
                             // Builds names such as FormObtained and NoFormObtained. The prefix is
                             // needed because "obtained" occurs in two rows and test names must be
                             // unique. The cast to unsigned char keeps toupper() within its
                             // defined range.
                             std::string consent = info.param.consent;
                             consent[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(consent[0])));
                             return std::string(info.param.form) == "available" ? "Form" + consent
                                                                                : "NoForm" + consent;
                         });

TEST_F(AdManagerTest, UnderageFlagComesFromTheBuildOrDefaultsToTrue) {
    setBuild(false, true);
    startAds();
    EXPECT_EQ(net->underage, true);

    // Replacing ADM destroys the first network with it, so net is repointed before startAds() uses
    // it. With no VER at all the flag must fall back to true.
    ADM = std::make_unique<AdManager>(std::make_unique<ScriptedAdNetwork>(), false);
    net = static_cast<ScriptedAdNetwork*>(ADM->network());
    VER.reset();
    startAds();
    EXPECT_EQ(net->underage, true);
}

TEST_F(AdManagerTest, SimulatorSkipsTheConsentSteps) {
    ADM = std::make_unique<AdManager>(std::make_unique<ScriptedAdNetwork>(), true);
    net = static_cast<ScriptedAdNetwork*>(ADM->network());
    startAds();
    // A loaded consent form would be shown on a device, and 20 frames would pass the 500 ms timer.
    // On the simulator neither may touch the consent calls, while the ad request still goes out
    // without consent.
    net->emit("loaded", "ump");
    frames(20);
    EXPECT_FALSE(net->underage.has_value());
    EXPECT_EQ(net->statusReads, 0);
    EXPECT_EQ(net->consentFormShows, 0);
    ASSERT_EQ(net->requests.size(), 1u);
    EXPECT_FALSE(net->requests[0].hasUserConsent);
}

TEST_F(AdManagerTest, LoadedConsentFormIsShown) {
    startAds();
    net->emit("loaded", "interstitial");
    EXPECT_EQ(net->consentFormShows, 0);
    net->emit("loaded", "ump");
    EXPECT_EQ(net->consentFormShows, 1);
}

TEST_F(AdManagerTest, ErrorAndCloseLetTheAdSceneMoveOn) {
    startAds();
    ADM->adSceneShouldAdvance = false;
    net->fail("no fill");
    EXPECT_TRUE(ADM->adSceneShouldAdvance);
    EXPECT_EQ(traced("ADM").back(), "listener() error: no fill");

    // Closing asks for the next ad at once.
    ADM->showAdmobFullscreenAd();
    EXPECT_EQ(net->shows, 1);
    ADM->adSceneShouldAdvance = false;
    // The count is taken just before closing, so the check does not depend on how many requests
    // came earlier.
    size_t asked = net->requests.size();
    net->close();
    EXPECT_TRUE(ADM->adSceneShouldAdvance);
    EXPECT_EQ(net->requests.size(), asked + 1);
}

TEST_F(AdManagerTest, LoadsOnlyWhenNoAdIsReady) {
    startAds();
    ASSERT_EQ(net->requests.size(), 1u);
    ADM->loadAdmobFullscreenAd();
    EXPECT_EQ(net->requests.size(), 1u) << "one is loaded already";

    net->answers = false;
    EXPECT_FALSE(ADM->haveAdmobFullscreenAd()) << "no answer counts as not loaded";
    ADM->loadAdmobFullscreenAd();
    EXPECT_EQ(net->requests.size(), 2u);
}

// The first request comes from the init event and the second from the failed show. The flag is
// cleared beforehand so that the show itself must set it.
TEST_F(AdManagerTest, ShowingWithNothingLoadedAsksForOneAndMovesOn) {
    net->loading = ScriptedAdNetwork::Loading::Never;
    startAds();
    ADM->adSceneShouldAdvance = false;
    ADM->showAdmobFullscreenAd();
    EXPECT_EQ(net->shows, 0);
    EXPECT_EQ(net->requests.size(), 2u);
    EXPECT_TRUE(ADM->adSceneShouldAdvance);
}

// Pins the order of the steps. The readiness check comes before the consent reading that the
// request needs, and the last line comes from the timer, which 16 frames reach.
TEST_F(AdManagerTest, TraceLinesOfAStartAndAShow) {
    net->consentInfo = {"available", "obtained"};
    startAds();
    net->emit("loaded");
    ADM->showAdmobFullscreenAd();
    net->emit("displayed");
    frames(16);
    EXPECT_EQ(traced("ADM"), (Lines{
                                 "setAdmobIDs()",
                                 "init()",
                                 "listener() phase=init type=",
                                 "loadAdmobFullscreenAd()",
                                 "haveAdmobFullscreenAd() false",
                                 "consent form=available consent=obtained",
                                 "hasUserConsent=true",
                                 "listener() phase=loaded type=interstitial",
                                 "showAdmobFullscreenAd()",
                                 "haveAdmobFullscreenAd() true",
                                 "listener() phase=displayed type=interstitial",
                                 "consent form=available consent=obtained underage=false",
                             }));
}

// The fraction is cut off, not rounded: 91999.9 ms is 91 s.
TEST_F(AdManagerTest, NowIsInWholeSecondsOfTheClock) {
    ADM->setClock([] { return 91999.9; });
    EXPECT_EQ(ADM->nowSeconds(), 91);
}

}  // namespace
