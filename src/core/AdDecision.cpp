/*
 * Decides in two stages whether closing an overlay leads through an interstitial. decide() takes
 * the play count, build settings and ad clock once, and requests a load when an ad is wanted but
 * absent. leaveFor() keeps that wish, checks again whether an ad is loaded, and only then picks
 * the scene.
 */
#include "core/AdDecision.h"

#include "VersionData.h"
#include "core/AdManager.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

const char* text(bool b) { return b ? "true" : "false"; }

// Games begun before an ad may come.
constexpr int kGamesBeforeAds = 5;

}  // namespace

bool AdDecision::wants(bool isAdFree, int playCountPersist, long long lastAdTime, int delaySeconds,
                       long long now) {
    // Both comparisons are strict: 5 games fail and 6 pass; with the last ad at 100 and a delay of
    // 60, second 160 fails and 161 passes.
    return !isAdFree && playCountPersist > kGamesBeforeAds && lastAdTime + delaySeconds < now;
}

AdDecision AdDecision::decide(std::string_view tag) {
    AdDecision d;
    int playCount = USR ? USR->getPlayCountPersist() : 0;
    if (ADM) {
        d.ableToShowAd = ADM->haveAdmobFullscreenAd();
        long long now = ADM->nowSeconds();
        // Starting the wait here makes the test below now + delay < now, which is false for a
        // delay of zero or more.
        if (!ADM->lastAdTime) ADM->lastAdTime = now;
        // Without a build configuration nothing says ads are allowed.
        d.wantToShowAd = VER && wants(VER->isAdFree, playCount, *ADM->lastAdTime, VER->adDelaySeconds, now);
    }
    if (UTL)
        UTL->trace(tag, std::string("wantToShowAd=") + text(d.wantToShowAd) + " ableToShowAd=" +
                            text(d.ableToShowAd));
    if (d.wantToShowAd && !d.ableToShowAd) ADM->loadAdmobFullscreenAd();
    return d;
}

bool AdDecision::leaveThroughAdCut() {
    ableToShowAd = ADM && ADM->haveAdmobFullscreenAd();
    return wantToShowAd && ableToShowAd;
}

bool AdDecision::leaveFor(const std::string& target, const SceneOptions& direct) {
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    bool throughAd = leaveThroughAdCut();
    if (!storyboard) return throughAd;
    if (throughAd) {
        storyboard->gotoScene(kAdCutScene, {.effect = "fade",
                                            .time = kAdCutTime,
                                            .params = {{"nextScene", target}, {"wantAd", true}}});
    } else {
        storyboard->gotoScene(target, direct);
    }
    return throughAd;
}
