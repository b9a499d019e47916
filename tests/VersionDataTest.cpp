/*
 * Builds VersionData records from a DeviceInfo and checks the texts, links and market name worked
 * out from it. A default DeviceInfo serves for the texts; the market cases set platformName and
 * targetStore first and hand the device over afterwards. The market is read in two ways: from the
 * record's own field, and from marketFor with a set of store names the test chooses.
 */
#include "VersionData.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionData, DerivedTexts) {
    const VersionData ver{plat::DeviceInfo{}};
    EXPECT_EQ(ver.appName, "Vellora");
    // The number carries the digits of the string, 112 for 1.1.2. The email body below and the
    // --version test of the binary spell the version out too, so a new version changes them
    // together.
    EXPECT_EQ(ver.versionNumber, 112);
    EXPECT_EQ(ver.versionString, "1.1.2");
    EXPECT_EQ(ver.versionStringWithStore, "1.1.2d");
    EXPECT_EQ(ver.adDelaySeconds, 90);
    EXPECT_FALSE(ver.isAdFree);
    EXPECT_FALSE(ver.isDebug);
    EXPECT_EQ(ver.emailUsSubject, "Vellora");
    EXPECT_EQ(ver.emailUsBody, "Regarding Vellora version 1.1.2:");
    EXPECT_EQ(ver.shareEmailSubject, "Check out my score in Vellora");
    EXPECT_EQ(ver.shareSocialMessage, "Check out my score in Vellora! Can you do better??");
    EXPECT_EQ(ver.shareEmailMessage,
              "Check out my score in Vellora! Can you do better?? " + ver.linkStoreApp);
    EXPECT_EQ(ver.shareSocialUrl, ver.linkStoreApp);
    // The store link ends with the app identifier as its id.
    const std::string idQuery = "id=" + ver.appID;
    // Sizes are unsigned: with a link shorter than the query, the subtraction below would wrap
    // round and substr would throw.
    ASSERT_GE(ver.linkStoreApp.size(), idQuery.size());
    EXPECT_EQ(ver.linkStoreApp.substr(ver.linkStoreApp.size() - idQuery.size()), idQuery);
    EXPECT_FALSE(ver.appID.empty());
    EXPECT_FALSE(ver.emailUsTo.empty());
    // The links others are built from.
    EXPECT_EQ(ver.linkStoreApp, ver.linkStoreAppBase + ver.appID);
    EXPECT_EQ(ver.appID, ver.studioPackagePrefix + "vellora");
    EXPECT_EQ(ver.linkAmazonAppBase, "https://www.amazon.com/gp/mas/dl/android?p=");
}

TEST(VersionData, MarketFollowsThePlatform) {
    struct Case {
        const char* platform;
        const char* store;
        const char* market;
    };
    // With the store at "none" the platform decides, and Linux ends at "none" as well. A named
    // store wins: Android with amazon gives amazon, not google.
    const Case cases[] = {
        {"Android", "none", "google"},   {"iPhone OS", "none", "apple"},
        {"Linux", "none", "none"},       {"Android", "amazon", "amazon"},
        {"iPhone OS", "apple", "apple"},
    };
    for (const Case& c : cases) {
        plat::DeviceInfo device;
        device.platformName = c.platform;
        device.targetStore = c.store;
        EXPECT_EQ(VersionData{device}.Market, c.market) << c.platform << "/" << c.store;
    }
}

// The build's record knows four stores, and a platform that names none
// takes its market from that set.
TEST(VersionData, MarketSetNamesTheFourStoresAndFeedsTheMarket) {
    plat::DeviceInfo android;
    android.platformName = "Android";
    android.targetStore = "none";
    const VersionData ver{android};
    EXPECT_EQ(ver.MarketSet.google, "google");
    EXPECT_EQ(ver.MarketSet.amazon, "amazon");
    EXPECT_EQ(ver.MarketSet.samsung, "samsung");
    EXPECT_EQ(ver.MarketSet.apple, "apple");
    EXPECT_EQ(ver.Market, ver.MarketSet.google);
    // Changed names prove that marketFor answers from the set it is given; fixed texts inside it
    // would pass the checks above but fail here.
    StoreNames renamed = ver.MarketSet;
    renamed.google = "play";
    renamed.apple = "appstore";
    EXPECT_EQ(VersionData::marketFor(android, renamed), "play");
    // The copy takes targetStore "none" along, so the platform still decides for it; android gets
    // its store only afterwards.
    plat::DeviceInfo iphone = android;
    iphone.platformName = "iPhone OS";
    EXPECT_EQ(VersionData::marketFor(iphone, renamed), "appstore");
    android.targetStore = "samsung";
    EXPECT_EQ(VersionData::marketFor(android, renamed), "samsung") << "a store the platform names wins";
}

}  // namespace
