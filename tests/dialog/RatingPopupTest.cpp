/*
 * Drives the rating prompt through its whole life on a test engine: whether it is offered, what
 * each answer records and opens, and when its callback comes. A test builds a session for one run
 * of the application, hands it to titleBuilt, then answers the alert through the native layer and
 * steps frames so that the fades can finish. The globals USR and VER hold the player's data and
 * the market the prompt reads, and the fixture sets them afresh for each test. Time comes from the
 * fixture's own clock value, so no test waits.
 */
#include "dialog/RatingPopup.h"

#include <gtest/gtest.h>

#include "VersionData.h"
#include "core/TestEngine.h"
#include "core/UserData.h"
#include "platform/Engine.h"

namespace {

class RatingPopupTest : public ::testing::Test {
protected:
    // Leaves the player at launch 3, the lowest launch count in the tables below that gets a
    // prompt, so a test need only change what it is about.
    void SetUp() override {
        setMarket("google");
        USR = std::make_unique<UserData>(&te.engine->files());
        USR->createDefaults(UserData::makeDefaults({"triangle15_12345"}));
        USR->init();
        USR->data->launchCount = 3;
        layer = display().newGroup(display().stage());
    }
    // The popup goes first, while its layer and the two globals still exist. The layer reference
    // may already be empty, hence the check before removeSelf.
    void TearDown() override {
        popup.reset();
        native().cancelAlert();
        if (auto* l = layer.get()) l->removeSelf();
        USR.reset();
        VER.reset();
    }

    void setMarket(const std::string& market) {
        auto v = std::make_unique<VersionData>(plat::DeviceInfo{});
        v->Market = market;
        VER = std::move(v);
    }
    // A new run of the application on that platform.
    std::shared_ptr<RatingPopup::Session> newRun(const std::string& platform = "Android", bool simulator = false,
                                                 const std::string& version = "13") {
        // The clock lambda captures the fixture and reads nowMs at the moment it is called, so a
        // test can move time after the session was made. The session must therefore not be used
        // once the fixture is gone.
        return std::make_shared<RatingPopup::Session>(
            RatingPopup::Platform{platform, version, simulator, [this] { return nowMs; }});
    }
    // The title screen is built: a prompt is made and started.
    bool titleBuilt(const std::shared_ptr<RatingPopup::Session>& run) {
        // The old prompt is dropped before create runs. Assignment alone would call create while
        // the old popup still existed, and a second prompt is refused while one is up.
        popup.reset();
        callbacks = 0;
        popup = RatingPopup::create(run, *layer);
        // With no popup made, nothing is started and callbacks stays 0.
        if (popup) popup->start([this] { ++callbacks; });
        // Reports whether an alert is on screen, not whether a popup was made: a popup that
        // decides not to ask, or that uses the iOS request, gives false.
        return native().alertShowing();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) te.engine->step();
    }
    plat::Display& display() { return te.engine->display(); }
    plat::Native& native() { return te.engine->native(); }
    // A file that does not exist reads as an empty string, so a search in it fails as an ordinary
    // expectation.
    std::string savedFile() { return te.engine->files().read(USR->filePath()).value_or(""); }

    TestEngine te;
    plat::Ref<plat::Group> layer;
    std::unique_ptr<RatingPopup> popup;
    // Past the 120000 ms an Android prompt needs, so tests not concerned with timing get their
    // alert straight away.
    double nowMs = 200000;
    int callbacks = 0;
};

}  // namespace

TEST_F(RatingPopupTest, AndroidAsksOnlyFromTheThirdLaunchAfterTwoMinutesOutsideTheSimulator) {
    struct Case {
        int launches;
        double ms;
        bool simulator, rated, asks;
    };
    // The rows close in on each limit: launch 2 is refused even at 600000 ms, and at launch 3 the
    // limit is inclusive, 119999 refused and 120000 accepted. The last two rows would ask but for
    // the simulator or the earlier rating.
    const Case cases[] = {
        {1, 600000, false, false, false}, {2, 600000, false, false, false}, {3, 119000, false, false, false},
        {3, 119999, false, false, false}, {3, 120000, false, false, true},  {3, 121000, false, false, true},
        {9, 121000, true, false, false},  {9, 121000, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "launch " << c.launches << ", " << c.ms << " ms, simulator "
                                        << c.simulator << ", rated " << c.rated);
        USR->data->launchCount = c.launches;
        USR->data->rateApp = c.rated;
        nowMs = c.ms;
        EXPECT_EQ(titleBuilt(newRun("Android", c.simulator)), c.asks);
        EXPECT_EQ(callbacks, c.asks ? 0 : 1) << "nothing asked: the callback comes at once";
        // An alert left open would make alertShowing true for the next row.
        native().cancelAlert();
    }
}

TEST_F(RatingPopupTest, TitleEnteredAgainAfterTwoMinutesShowsThePrompt) {
    auto run = newRun();
    nowMs = 119000;
    EXPECT_FALSE(titleBuilt(run));
    // Gives up the first prompt so that the same run can make another; nothing was asked, so the
    // session is still open to it.
    popup->stop();
    nowMs = 121000;
    EXPECT_TRUE(titleBuilt(run));
}

TEST_F(RatingPopupTest, NoThanksOrDismissalEndsItForThisRunOnly) {
    // 2 is the alert's second button; 0 stands here for closing the alert without pressing one.
    for (int answer : {2, 0}) {
        SCOPED_TRACE(answer);
        auto run = newRun();
        ASSERT_TRUE(titleBuilt(run));
        if (answer) native().answerAlert(answer);
        else native().cancelAlert();
        // The refusal is kept in the session only. The saved rateApp flag stays false, which is
        // what lets a new session ask again.
        EXPECT_TRUE(run->dontShowRateForSession);
        EXPECT_FALSE(USR->data->rateApp);
        // The callback waits for the dark box to fade out, so enough frames must pass before it is
        // counted.
        frames(10);
        EXPECT_EQ(callbacks, 1);
        popup->stop();
        popup.reset();
        EXPECT_EQ(RatingPopup::create(run, *layer), nullptr) << "not again in this run";
        EXPECT_TRUE(titleBuilt(newRun())) << "a later run asks again";
        native().cancelAlert();
    }
}

TEST_F(RatingPopupTest, OkRecordsTheChoiceOpensTheStoreOfTheMarketAndNeverAsksAgain) {
    struct Case {
        std::string market, logged;
    };
    // An empty logged text means that nothing at all may be written when OK is pressed; the choice
    // is still recorded for that market.
    const Case cases[] = {
        {"google", "store page for com.tallowreed.vellora in google ("},
        {"amazon", "openURL https://www.amazon.com/gp/mas/dl/android?p=com.tallowreed.vellora"},
        {"samsung", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.market);
        setMarket(c.market);
        // The previous row's OK set this flag, which would suppress the prompt here.
        USR->data->rateApp = false;
        ASSERT_TRUE(titleBuilt(newRun()));
        // Capturing starts after the prompt is up, so only output caused by the answer is
        // examined.
        testing::internal::CaptureStderr();
        native().answerAlert(1);
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.logged.empty()) EXPECT_EQ(log, "");
        else EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        EXPECT_TRUE(USR->data->rateApp);
        // Looks in the file as well as in memory: the choice has to be written out at once,
        // without a later save.
        EXPECT_NE(savedFile().find("\"rateApp\":true"), std::string::npos);
        EXPECT_FALSE(titleBuilt(newRun())) << "a relaunch does not ask again";
    }
}

TEST_F(RatingPopupTest, TheOtherStoresLinkComesFromTheBuildConfiguration) {
    auto v = std::make_unique<VersionData>(plat::DeviceInfo{});
    v->Market = "amazon";
    v->linkAmazonAppBase = "https://elsewhere.example/android?p=";
    VER = std::move(v);
    ASSERT_TRUE(titleBuilt(newRun()));
    testing::internal::CaptureStderr();
    native().answerAlert(1);
    const std::string log = testing::internal::GetCapturedStderr();
    // The package name is appended directly to the configured base. The newline in the searched
    // text makes sure that nothing follows it.
    EXPECT_NE(log.find("openURL https://elsewhere.example/android?p=com.tallowreed.vellora\n"), std::string::npos) << log;
}

TEST_F(RatingPopupTest, DarkBoxSwallowsTouchesWhileAskingAndFadesOutAfterwards) {
    plat::Ref<plat::Rect> under = display().newRect(*layer, 240, 400, 100, 100);
    int touches = 0, taps = 0;
    // The counter is raised before the comparison, so the handler returns true from its first call
    // on.
    under->onTouch = [&](const plat::TouchEvent&) { return ++touches > 0; };
    under->onTap = [&](const plat::TapEvent&) { return ++taps > 0; };
    // Puts the rectangle beneath whatever the prompt later adds to the same layer.
    under->toBack();

    ASSERT_TRUE(titleBuilt(newRun()));
    frames(8);  // the 250 ms fade-in
    plat::Ref<plat::Rect> box = popup->darkBox();
    ASSERT_TRUE(box);
    EXPECT_NEAR(box->alpha, 0.75, 1e-9);
    te.engine->events().injectTouch(plat::TouchPhase::Began, 240, 400);
    te.engine->events().injectTouch(plat::TouchPhase::Ended, 240, 400);
    EXPECT_EQ(touches + taps, 0);

    // Four frames land inside the fade-out, with alpha between 0 and 0.75; five more complete it,
    // which empties the reference and releases the callback.
    native().answerAlert(2);
    frames(4);
    ASSERT_TRUE(box);
    EXPECT_GT(box->alpha, 0);
    EXPECT_LT(box->alpha, 0.75);
    EXPECT_EQ(callbacks, 0) << "the callback waits for the fade";
    frames(5);
    EXPECT_FALSE(box) << "removed once faded";
    EXPECT_EQ(callbacks, 1);
}

TEST_F(RatingPopupTest, OnlyOnePromptViewAtATime) {
    auto run = newRun("Linux");
    // The prompt is created but not started, which shows that creation alone is enough to block a
    // second one.
    popup = RatingPopup::create(run, *layer);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(RatingPopup::create(run, *layer), nullptr);
    // It is stop, not destruction, that frees the place: popup still holds the first object when
    // the second is made.
    popup->stop();
    auto second = RatingPopup::create(run, *layer);
    ASSERT_NE(second, nullptr);
    second->view()->removeSelf();  // removing the view clears the flag too
    EXPECT_NE(RatingPopup::create(run, *layer), nullptr);
}

TEST_F(RatingPopupTest, IosMakesTheSystemRequestOnceAfterFiveMinutesAndNeverAlerts) {
    // Set before the session is made, because the session is asked straight afterwards whether it
    // should request a review.
    USR->data->playCount = 3;
    nowMs = 10000;
    auto run = newRun("iPhone OS", false, "16.4.1");
    EXPECT_TRUE(run->shouldPromptForIosReview);
    testing::internal::CaptureStderr();
    nowMs = 10000 + 299000;
    EXPECT_FALSE(titleBuilt(run));
    nowMs = 10000 + 301000;
    // False even on the visit that makes the request, since the system request does not go through
    // the alert.
    EXPECT_FALSE(titleBuilt(run));
    popup.reset();
    EXPECT_EQ(RatingPopup::create(run, *layer), nullptr) << "once per run";
    const std::string log = testing::internal::GetCapturedStderr();
    // First and last occurrence coincide when there is one request, but also when there is none,
    // as both searches then give npos. The next check rules that out.
    EXPECT_EQ(log.find("review request"), log.rfind("review request"));
    EXPECT_NE(log.find("review request"), std::string::npos);

    USR->data->playCount = 2;
    EXPECT_FALSE(newRun("iPhone OS", false, "16.4.1")->shouldPromptForIosReview) << "three games begun first";
}

TEST_F(RatingPopupTest, IosVersionsBelowTenPointThreeOrUnreadableAreTooOld) {
    // Parts compare as numbers, so 9.3.5 is older than 10.3 although it sorts after it as text. A
    // missing minor part is accepted for 11, while leading spaces make the version unreadable and
    // so too old.
    const std::pair<const char*, bool> cases[] = {{"10.3", false}, {"10.3.1", false}, {"11", false},
                                                  {"17.4.1", false}, {"10.2", true},  {"9.3.5", true},
                                                  {"", true},       {"beta", true},   {"  12", true}};
    for (const auto& [version, tooOld] : cases) EXPECT_EQ(RatingPopup::isIosVersionTooOld(version), tooOld) << version;
}
