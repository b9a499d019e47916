#pragma once
// An ad network that does what the test says: it records every call, loads
// at once, late (when the test calls finishLoad) or never, and reports only
// the events the test sends.
#include <optional>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"

class ScriptedAdNetwork : public plat::AdNetwork {
public:
    enum class Loading { AtOnce, Late, Never };

    // --- what the network does ---
    Loading loading = Loading::AtOnce;
    bool answers = true;  // false: isInterstitialLoaded gives no answer
    plat::ConsentInfo consentInfo{"available", "notRequired"};

    // --- what it was asked ---
    int inits = 0, consentFormLoads = 0, consentFormShows = 0, shows = 0;
    mutable int statusReads = 0;
    std::optional<bool> underage;
    plat::AdInitOptions initOptions;
    std::vector<plat::InterstitialRequest> requests;
    bool loaded = false, loadPending = false;

    // --- reports, as the network would send them ---
    void emit(const std::string& phase, const std::string& type = "interstitial") {
        if (listener) listener(plat::AdEvent{"scripted", "", phase, type, false});
    }
    void fail(const std::string& response) {
        loadPending = false;
        if (listener) listener(plat::AdEvent{"scripted", response, "failed", "interstitial", true});
    }
    void finishLoad() {
        if (!loadPending) return;
        loadPending = false;
        loaded = true;
        emit("loaded");
    }
    void close() { emit("closed"); }

    // --- the network's interface ---
    void init(plat::AdListener l, const plat::AdInitOptions& options) override {
        ++inits;
        listener = std::move(l);
        initOptions = options;
    }
    void updateConsentForm(bool underageAudience) override { underage = underageAudience; }
    plat::ConsentInfo consentFormStatus() const override {
        ++statusReads;
        return consentInfo;
    }
    void loadConsentForm() override { ++consentFormLoads; }
    void showConsentForm() override { ++consentFormShows; }
    void loadInterstitial(const plat::InterstitialRequest& request) override {
        requests.push_back(request);
        if (loading == Loading::AtOnce) loaded = true;
        if (loading == Loading::Late) loadPending = true;
    }
    std::optional<bool> isInterstitialLoaded() const override {
        if (!answers) return std::nullopt;
        return loaded;
    }
    void showInterstitial() override {
        ++shows;
        loaded = false;
    }

    plat::AdListener listener;
};
