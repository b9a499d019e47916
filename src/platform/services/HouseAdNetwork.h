#pragma once
// The desktop's ad network: "ads" are the studio's own banners for its other
// games. Loading picks one at once; showing covers the screen, in the
// display's system layer, with the banner on a dark backdrop and a close
// control, and blocks every touch below; the back key closes it too, as on a
// phone. As a phone's interstitial does, it suspends the application while it
// is up and resumes it when it closes. It reports "init", "loaded",
// "displayed" and "closed" on the next frame boundary, as a real network
// reports from the background.
#include <memory>
#include <string>
#include <vector>

#include "platform/AdNetwork.h"
#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Random.h"
#include "platform/Transitions.h"

namespace plat {

class HouseAdNetwork : public AdNetwork {
public:
    HouseAdNetwork(Display& display, Events& events, Timers& timers, Random& random);
    ~HouseAdNetwork() override;
    HouseAdNetwork(const HouseAdNetwork&) = delete;
    HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

    void init(AdListener listener, const AdInitOptions& options) override;
    void updateConsentForm(bool) override {}
    // No consent form: the house banners collect nothing.
    ConsentInfo consentFormStatus() const override { return {"unavailable", "notRequired"}; }
    void loadConsentForm() override {}
    void showConsentForm() override {}
    void loadInterstitial(const InterstitialRequest& request) override;
    std::optional<bool> isInterstitialLoaded() const override { return loaded_; }
    void showInterstitial() override;

    // The banner files found under promo/hads/, as asset names.
    const std::vector<std::string>& banners() const { return banners_; }
    // The ad on screen, empty when none is shown.
    const Ref<Group>& layer() const { return layer_; }
    // Where the close control sits, in content units.
    double closeX() const { return closeX_; }
    double closeY() const { return closeY_; }
    // Closes the ad on screen as the player would.
    void close();

    static constexpr const char* kEventName = "houseAds";

private:
    void findBanners();
    void report(const std::string& phase, const std::string& type = "interstitial");
    void buildBackdrop(Group& layer, const ContentMetrics& m);
    void buildBanner(Group& layer, const ContentMetrics& m);
    void buildPlaceholder(Group& layer, double cx, double cy, double w, double h);
    void buildCloseControl(Group& layer, const ContentMetrics& m);
    void takeOff();

    Display& display_;
    Events& events_;
    Timers& timers_;
    Random& random_;
    AdListener listener_;
    bool started_ = false;
    bool loaded_ = false;
    std::string banner_;  // the loaded banner; empty: the placeholder card
    std::vector<std::string> banners_;
    Ref<Group> layer_;
    ListenerId backKey_ = 0;
    double closeX_ = 0, closeY_ = 0;
    // Timer callbacks hold a weak copy, so one that outlives the network does nothing.
    std::shared_ptr<HouseAdNetwork*> self_;
};

}  // namespace plat
