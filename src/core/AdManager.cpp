/*
 * Runs the interstitial cycle on events from the ad network. init() starts the network, its "init"
 * event leads to the consent steps and the first load, and each "closed" event loads the next ad.
 * The ad cut scene follows progress through two public flags, adDisplayed and
 * adSceneShouldAdvance. Consent stays unset until a status reading settles it, and each load
 * request carries the answer known by then.
 */
#include "core/AdManager.h"

#include <cmath>

#include "VersionData.h"
#include "core/Utility.h"
#include "platform/Engine.h"

std::unique_ptr<AdManager> ADM;

namespace {

const char* text(bool b) { return b ? "true" : "false"; }

std::unique_ptr<plat::AdNetwork> engineNetwork() {
    plat::Engine* e = plat::engine();
    return e ? plat::makeAdNetwork(*e) : nullptr;
}

bool engineIsSimulator() {
    plat::Engine* e = plat::engine();
    return e && e->device().isSimulator;
}

double engineClock() {
    plat::Engine* e = plat::engine();
    return e ? e->getTimer() : 0;
}

}  // namespace

AdManager::AdManager() : AdManager(engineNetwork(), engineIsSimulator()) {}

// self_ holds a pointer to this object; callbacks keep weak copies of it, which expire when the
// manager is destroyed.
AdManager::AdManager(std::unique_ptr<plat::AdNetwork> network, bool simulator)
    : network_(std::move(network)), simulator_(simulator), clock_(engineClock),
      self_(std::make_shared<AdManager*>(this)) {}

AdManager::~AdManager() {
    if (plat::Engine* e = plat::engine(); e && consentTimer_) e->timers().cancel(consentTimer_);
}

void AdManager::trace(const std::string& message) {
    // ADM is created before UTL and released after it, so a trace may find no UTL and is then
    // dropped.
    if (UTL) UTL->trace("ADM", message);
}

long long AdManager::nowSeconds() const {
    // Rounds down: 1999 ms gives 1, 2000 ms gives 2.
    return static_cast<long long>(std::floor(clock_() / 1000.0));
}

void AdManager::setAdmobIDs(const std::string& appID, const std::string& bannerID,
                            const std::string& fullscreenID) {
    // Must run before init(), which passes the application id on only once. The fullscreen id is
    // read at each load.
    trace("setAdmobIDs()");
    admobAppID = appID;
    admobBannerID = bannerID;
    admobFullscreenID = fullscreenID;
}

void AdManager::init() {
    trace("init()");
    if (!network_) {
        trace("init() no ad network");
        return;
    }
    if (started_) {
        trace("init() already started");
        return;
    }
    // Set before the network is called, so an "init" event that arrives during the call already
    // finds the service started; loading is refused otherwise.
    started_ = true;
    std::weak_ptr<AdManager*> weak = self_;
    network_->init(
        [weak](const plat::AdEvent& event) {
            if (auto self = weak.lock()) (*self)->onAdEvent(event);
        },
        plat::AdInitOptions{.appId = admobAppID, .testMode = false, .videoAdVolume = 0.5});
}

void AdManager::onAdEvent(const plat::AdEvent& event) {
    if (event.isError) {
        trace("listener() error: " + event.response);
        // An error also releases the ad cut scene, which would otherwise wait for a "closed" that
        // may not come. No new load is requested here, so a failing network is not asked in a
        // loop.
        adSceneShouldAdvance = true;
        adDisplayed = false;
    } else {
        trace("listener() phase=" + event.phase + " type=" + event.type);
        if (event.phase == "init") {
            onNetworkStarted();
        } else if (event.phase == "displayed" && event.type == "interstitial") {
            adDisplayed = true;
        } else if (event.phase == "closed") {
            adDisplayed = false;
            adSceneShouldAdvance = true;
            loadAdmobFullscreenAd();
        }
    }
    if (event.phase == "loaded" && event.type == "ump" && !simulator_ && network_) {
        trace("showConsentForm()");
        network_->showConsentForm();
    }
}

void AdManager::onNetworkStarted() {
    if (!simulator_) {
        // Ads are marked for an under-age audience unless the build says otherwise.
        bool underage = VER ? VER->underageAudience : true;
        network_->updateConsentForm(underage);
        checkConsentLater(underage);
    }
    // Does not wait for the consent timer: this first load reads the status itself. In the
    // simulator consent stays unset, so the request goes out with hasUserConsent false.
    loadAdmobFullscreenAd();
}

// Reads the consent status again once the form update has had time to
// arrive, and always settles the state then.
void AdManager::checkConsentLater(bool underage) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    // Keeps at most one check pending; an id of 0 means none.
    if (consentTimer_) e->timers().cancel(consentTimer_);
    std::weak_ptr<AdManager*> weak = self_;
    consentTimer_ = e->timers().performWithDelay(kConsentCheckMs, [weak, underage] {
        auto self = weak.lock();
        if (!self) return;
        AdManager& adm = **self;
        adm.consentTimer_ = 0;
        plat::ConsentInfo info = adm.network_->consentFormStatus();
        trace("consent form=" + info.formStatus + " consent=" + info.consentStatus +
              " underage=" + text(underage));
        // Unlike settleConsent, this stores an answer even when a form is still needed:
        // "available" with "required" records false and then loads the form.
        adm.consent_ = consentGiven(info);
        adm.consentStatus_ = info.consentStatus;
        if (formNeeded(info)) {
            trace("loadConsentForm()");
            adm.network_->loadConsentForm();
        }
    });
}

bool AdManager::consentGiven(const plat::ConsentInfo& info) {
    // Any form status other than "available" counts as no consent, even with "notRequired".
    return info.formStatus == "available" &&
           (info.consentStatus == "obtained" || info.consentStatus == "notRequired");
}

bool AdManager::formNeeded(const plat::ConsentInfo& info) {
    return info.formStatus == "available" &&
           (info.consentStatus == "required" || info.consentStatus == "unknown");
}

// Before the state is settled: a form that is still needed is loaded and
// the state stays open; any other answer settles it.
void AdManager::settleConsent(const plat::ConsentInfo& info) {
    trace("consent form=" + info.formStatus + " consent=" + info.consentStatus);
    if (formNeeded(info)) {
        trace("loadConsentForm()");
        network_->loadConsentForm();
    } else {
        consent_ = consentGiven(info);
        consentStatus_ = info.consentStatus;
    }
}

bool AdManager::haveAdmobFullscreenAd() {
    // No answer from the network counts as not loaded.
    bool loaded = started_ && network_ && network_->isInterstitialLoaded().value_or(false);
    trace(std::string("haveAdmobFullscreenAd() ") + text(loaded));
    return loaded;
}

void AdManager::loadAdmobFullscreenAd() {
    trace("loadAdmobFullscreenAd()");
    if (!started_ || !network_) {
        trace("loadAdmobFullscreenAd() no ad network");
        return;
    }
    if (haveAdmobFullscreenAd()) return;
    // Reads the status only while consent is unset; once settled, later loads reuse the stored
    // answer.
    if (!simulator_ && !consent_.has_value()) settleConsent(network_->consentFormStatus());
    // Consent still open is sent as refused.
    bool userConsent = consent_.value_or(false);
    trace(std::string("hasUserConsent=") + text(userConsent));
    network_->loadInterstitial(plat::InterstitialRequest{.unitId = admobFullscreenID,
                                                         .designedForFamilies = true,
                                                         .childSafe = true,
                                                         .hasUserConsent = userConsent});
}

void AdManager::showAdmobFullscreenAd() {
    trace("showAdmobFullscreenAd()");
    if (haveAdmobFullscreenAd()) {
        // adDisplayed is not set here but by the network's "displayed" event.
        network_->showInterstitial();
        return;
    }
    trace("showAdmobFullscreenAd() none loaded");
    loadAdmobFullscreenAd();
    // The load just requested serves a later showing; the waiting scene moves on now.
    adSceneShouldAdvance = true;
}
