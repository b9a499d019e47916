#pragma once
// The interstitial ad network: start-up, the privacy consent form, loading,
// asking whether an ad is ready, and showing it. The network works on its
// own and reports back through the listener, always on the frame thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace plat {

class Engine;

// What the network reports. Absent texts are empty.
struct AdEvent {
    std::string name;      // the network's name for its events
    std::string response;  // the network's own words (the reason of an error)
    std::string phase;     // "init", "loaded", "displayed", "closed", ...
    std::string type;      // "interstitial", or "ump" for the consent form
    bool isError = false;
};

using AdListener = std::function<void(const AdEvent&)>;

struct AdInitOptions {
    std::string appId = {};
    bool testMode = false;
    double videoAdVolume = 0.5;
};

// The consent form's state as the network knows it.
struct ConsentInfo {
    std::string formStatus;     // "available" or anything else
    std::string consentStatus;  // "obtained", "notRequired", "required", "unknown"
};

struct InterstitialRequest {
    std::string unitId = {};
    bool designedForFamilies = true;
    bool childSafe = true;
    bool hasUserConsent = false;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    // Later reports phase "init" to the listener.
    virtual void init(AdListener listener, const AdInitOptions& options) = 0;
    virtual void updateConsentForm(bool underageAudience) = 0;
    virtual ConsentInfo consentFormStatus() const = 0;
    // Later reports phase "loaded", type "ump".
    virtual void loadConsentForm() = 0;
    virtual void showConsentForm() = 0;
    // Later reports phase "loaded" (or an error).
    virtual void loadInterstitial(const InterstitialRequest& request) = 0;
    // Empty when the network gives no answer.
    virtual std::optional<bool> isInterstitialLoaded() const = 0;
    // Covers the screen; reports "displayed", and "closed" when the player
    // closes it.
    virtual void showInterstitial() = 0;
};

// The network this engine offers: one that does nothing in the development
// environment, otherwise the house network that shows the studio's own
// banners.
std::unique_ptr<AdNetwork> makeAdNetwork(Engine& engine);

}  // namespace plat
