#pragma once
// The ad network of the development environment: nothing is started,
// nothing loads, nothing is shown, and no event ever comes.
#include "platform/AdNetwork.h"

namespace plat {

class NullAdNetwork : public AdNetwork {
public:
    void init(AdListener, const AdInitOptions&) override {}
    void updateConsentForm(bool) override {}
    ConsentInfo consentFormStatus() const override { return {}; }
    void loadConsentForm() override {}
    void showConsentForm() override {}
    void loadInterstitial(const InterstitialRequest&) override {}
    std::optional<bool> isInterstitialLoaded() const override { return false; }
    void showInterstitial() override {}
};

}  // namespace plat
