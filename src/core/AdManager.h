#pragma once
// ADM: the interstitial ad service. It starts the ad network with the
// account identifiers, settles the player's consent, keeps an interstitial
// loading, and shows it when the ad cut scene asks. Every step writes a
// trace line under "ADM".
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/AdNetwork.h"
#include "platform/Types.h"

class AdManager {
public:
    using Clock = std::function<double()>;  // milliseconds of the platform clock

    // The engine's network: a do-nothing one in the development environment,
    // the house network otherwise. Without an engine there is no network.
    AdManager();
    // A given network (tests); `simulator` skips the consent steps as the
    // development environment does.
    AdManager(std::unique_ptr<plat::AdNetwork> network, bool simulator);
    ~AdManager();
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    void setAdmobIDs(const std::string& appID, const std::string& bannerID, const std::string& fullscreenID);
    // Starts the network once: application id, test mode off, video volume 0.5.
    void init();
    // Whether an interstitial is loaded and ready; false before init and
    // when the network gives no answer.
    bool haveAdmobFullscreenAd();
    // Settles consent if needed and asks for an interstitial, unless one is
    // loaded already.
    void loadAdmobFullscreenAd();
    // Shows the loaded interstitial; with none, asks for one and lets the
    // ad cut scene move on.
    void showAdmobFullscreenAd();

    // Whole seconds of the platform clock.
    long long nowSeconds() const;
    // Replaces the platform clock (tests).
    void setClock(Clock clock) { clock_ = std::move(clock); }

    bool isStarted() const { return started_; }
    // Absent until settled; then whether the player's consent is given.
    std::optional<bool> consent() const { return consent_; }
    plat::AdNetwork* network() const { return network_.get(); }

    std::string admobAppID;
    std::string admobBannerID;  // stored only: no banner is ever shown
    std::string admobFullscreenID;
    // When the last ad cut scene was destroyed, or when the first overlay of
    // this run was created. In memory only.
    std::optional<long long> lastAdTime;
    // True when the ad cut scene may move on: set on a network error, when
    // an ad is closed, and when an ad is asked for but none is loaded.
    bool adSceneShouldAdvance = false;
    // True from the network's "displayed" until its "closed" or an error:
    // an ad covers the screen.
    bool adDisplayed = false;

    // How long after the network's start the consent status is read again.
    static constexpr double kConsentCheckMs = 500;

private:
    void onAdEvent(const plat::AdEvent& event);
    void onNetworkStarted();
    void checkConsentLater(bool underage);
    void settleConsent(const plat::ConsentInfo& info);
    static bool consentGiven(const plat::ConsentInfo& info);
    static bool formNeeded(const plat::ConsentInfo& info);
    static void trace(const std::string& message);

    std::unique_ptr<plat::AdNetwork> network_;
    bool simulator_ = false;
    bool started_ = false;
    std::optional<bool> consent_;
    Clock clock_;
    plat::TimerId consentTimer_ = 0;
    // Timer callbacks hold a weak copy, so one that outlives the service does nothing.
    std::shared_ptr<AdManager*> self_;
};

extern std::unique_ptr<AdManager> ADM;
