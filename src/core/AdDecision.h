#pragma once
// Whether leaving an overlay (the pause and the game-over overlay) passes
// through an interstitial. Made when the overlay is created; completed when
// the player leaves it.
//
// An ad is wanted when the build shows ads, more than five games have been
// begun in all, and more than adDelaySeconds have passed since the last ad.
// The first overlay of a run starts that wait, so it never leads to an ad.
// On leaving, the ad is shown only if it is loaded at that moment;
// otherwise the player goes straight on and the wait is not restarted.
#include <string>
#include <string_view>

#include "core/storyboard.h"

class AdDecision {
public:
    // No ad: the state before an overlay has decided.
    AdDecision() = default;

    // The decision at the overlay's creation. `tag` names the overlay in
    // the trace ("POZ.AD", "OVR.AD"). An ad that is wanted but not loaded
    // yet is asked for now, so it may be ready when the player leaves.
    static AdDecision decide(std::string_view tag);

    // The rule itself: an ad-free build never; more than five games begun;
    // strictly more than `delaySeconds` since `lastAdTime`.
    static bool wants(bool isAdFree, int playCountPersist, long long lastAdTime, int delaySeconds,
                      long long now);

    // Asks the ad service again whether an ad is loaded now (kept in
    // ableToShowAd). True: leave through the ad cut scene.
    bool leaveThroughAdCut();

    // Leaves the overlay for `target`: cancels every running animation,
    // then goes to the ad cut scene (effect "fade", 10 ms, with the target
    // as its next scene) when an ad is wanted and loaded, or else straight
    // to `target` with `direct`. Returns whether it went through the ad cut.
    bool leaveFor(const std::string& target, const SceneOptions& direct);

    bool wantToShowAd = false;  // fixed at creation
    bool ableToShowAd = false;  // at creation, then again at each leaving

    static constexpr const char* kAdCutScene = "scene.AdCut";
    static constexpr double kAdCutTime = 10;  // ms
};
