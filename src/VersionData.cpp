#include "VersionData.h"

#include "platform/Engine.h"

// Null until a VersionData is assigned to it, so that has to happen before the first read; the
// const type then keeps its fields from being changed through it.
std::unique_ptr<const VersionData> VER;

// ---------------------------------------------------------------------------
// Build settings: the one place to change identifiers, links and flags for a
// release. The identifiers belong to the studio's own accounts; the addresses
// below are placeholders until the store listing and the pages exist.
// ---------------------------------------------------------------------------
static constexpr const char* kAppName = "Vellora";
// The studio's package names all begin so; the game's own is this plus "vellora".
static constexpr const char* kStudioPackagePrefix = "com.tallowreed.";
static constexpr const char* kAppPackage = "vellora";
static constexpr int kVersionNumber = 112;
static constexpr const char* kVersionString = "1.1.2";
static constexpr const char* kTargetStore = "google";
static constexpr bool kIsDebug = false;
static constexpr bool kUnderageAudience = false;
static constexpr bool kHasAnalytics = false;
static constexpr const char* kAnalyticsTestID = "TR-VELLORA-TEST-01";
static constexpr const char* kAnalyticsProductionID = "TR-VELLORA-PROD-01";
static constexpr bool kIsAdFree = false;
static constexpr bool kShowTestAds = false;
static constexpr int kAdDelaySeconds = 90;
static constexpr const char* kAdAppID = "tallowreed-vellora-app-0001";
static constexpr const char* kAdBannerID = "tallowreed-vellora-banner-0001";
static constexpr const char* kAdInterstitialID = "tallowreed-vellora-interstitial-0001";
static constexpr const char* kLinkSocialPage = "https://social.example/tallowreedgames";
static constexpr const char* kLinkMicroblog = "https://microblog.example/tallowreed";
// The Android store's app-details address; the app identifier is appended.
static constexpr const char* kStoreAppDetails = "https://store.example/apps/details?id=";
static constexpr const char* kLinkStoreDev = "https://store.example/apps/developer?id=Tallowreed+Games";
// The other Android store's web page for a package; the package is appended.
static constexpr const char* kAmazonAppPage = "https://www.amazon.com/gp/mas/dl/android?p=";
// Where the browser version is published (a shared result links into it).
static constexpr const char* kLinkWebPlay = "https://play.tallowreed.example/vellora/";
static constexpr const char* kSupportEmail = "support@tallowreed.example";
static constexpr const char* kKeypadResetCode = "480051926314";
static constexpr const char* kCopyrightLine = "\xC2\xA9 2026 Tallowreed Games. All rights reserved.";

// Without an engine this gives default device facts, so a VersionData can still be built.
static plat::DeviceInfo engineDevice() {
    plat::Engine* e = plat::engine();
    return e ? e->device() : plat::DeviceInfo{};
}

std::string VersionData::marketFor(const plat::DeviceInfo& device, const StoreNames& markets) {
    // A store named by the device wins over its platform: "amazon" on Android stays "amazon" and
    // does not become "google". Only the exact word "none" falls through, so an empty name would
    // be returned as it is.
    if (device.targetStore != "none") return device.targetStore;
    // Both spellings of the platform name lead to the same store.
    if (device.platformName == "iPhone OS" || device.platformName == "iOS") return markets.apple;
    if (device.platformName == "Android") return markets.google;
    return "none";
}

VersionData::VersionData(const plat::DeviceInfo& device) {
    appName = kAppName;
    studioPackagePrefix = kStudioPackagePrefix;
    appID = studioPackagePrefix + kAppPackage;
    Market = marketFor(device, MarketSet);
    versionNumber = kVersionNumber;
    versionString = kVersionString;
    versionStringWithStore = versionString + "d";
    targetStore = kTargetStore;
    isDebug = kIsDebug;
    underageAudience = kUnderageAudience;
    hasAnalytics = kHasAnalytics;
    gaTestID = kAnalyticsTestID;
    gaProductionID = kAnalyticsProductionID;
    isAdFree = kIsAdFree;
    showTestAds = kShowTestAds;
    adDelaySeconds = kAdDelaySeconds;
    admobAppID = kAdAppID;
    admobBannerID = kAdBannerID;
    admobInterstitialID = kAdInterstitialID;
    linkFacebook = kLinkSocialPage;
    linkTwitter = kLinkMicroblog;
    linkStoreAppBase = kStoreAppDetails;
    linkStoreApp = linkStoreAppBase + appID;
    linkStoreDev = kLinkStoreDev;
    linkAmazonAppBase = kAmazonAppPage;
    linkWebPlay = kLinkWebPlay;
    emailUsTo = kSupportEmail;
    emailUsSubject = appName;
    emailUsBody = "Regarding " + appName + " version " + versionString + ":";
    shareEmailSubject = "Check out my score in " + appName;
    shareEmailMessage = "Check out my score in " + appName + "! Can you do better?? " + linkStoreApp;
    shareSocialMessage = "Check out my score in " + appName + "! Can you do better??";
    shareSocialUrl = linkStoreApp;
    keypadResetCode = kKeypadResetCode;
    copyrightLine = kCopyrightLine;
}

VersionData::VersionData() : VersionData(engineDevice()) {}
