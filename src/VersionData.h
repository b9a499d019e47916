#pragma once
// VER: the build configuration, made before every other service and never
// changed while the game runs. The fields are in the order they are defined;
// the texts built from others (links, e-mail and share texts) are derived in
// the constructor.
#include <memory>
#include <string>

#include "platform/Device.h"

// The app stores the game knows by name.
struct StoreNames {
    std::string google = "google";
    std::string amazon = "amazon";
    std::string samsung = "samsung";
    std::string apple = "apple";
};

struct VersionData {
    // `device` decides `Market` when the platform names no store.
    explicit VersionData(const plat::DeviceInfo& device);
    // From the engine's device facts (a desktop with no store without one).
    VersionData();

    // The store the build is for: the platform's own answer, or when it
    // says "none", "apple" on iOS and "google" on Android.
    static std::string marketFor(const plat::DeviceInfo& device, const StoreNames& markets);

    std::string appName;
    std::string appID;
    StoreNames MarketSet;
    std::string Market;
    int versionNumber = 0;
    std::string versionString;
    std::string versionStringWithStore;
    std::string targetStore;
    bool isDebug = false;
    bool underageAudience = false;
    bool hasAnalytics = false;
    std::string gaTestID;
    std::string gaProductionID;
    bool isAdFree = false;
    bool showTestAds = false;
    int adDelaySeconds = 0;
    std::string admobAppID;
    std::string admobBannerID;
    std::string admobInterstitialID;
    std::string linkFacebook;
    std::string linkTwitter;
    std::string linkStoreApp;
    std::string linkStoreDev;
    std::string emailUsTo;
    std::string emailUsSubject;
    std::string emailUsBody;
    std::string shareEmailSubject;
    std::string shareEmailMessage;
    std::string shareSocialMessage;
    std::string shareSocialUrl;
    // The info screen keypad's sequence that offers to reset everything.
    std::string keypadResetCode;
    // The copyright line of the options and info screens.
    std::string copyrightLine;
    // The links that others are made from, so every outside link comes from
    // here: the store's app-details address and the other Android store's
    // page, each waiting for a package name, and the start of the studio's
    // package names (the promo banners' games).
    std::string linkStoreAppBase;
    std::string linkAmazonAppBase;
    // The published browser version: a shared result links to a game there
    // when the game does not run in a page of its own.
    std::string linkWebPlay;
    std::string studioPackagePrefix;
};

extern std::unique_ptr<const VersionData> VER;
