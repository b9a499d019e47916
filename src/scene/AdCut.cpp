#include "scene/AdCut.h"

#include "core/AdManager.h"
#include "core/Screen.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

void AdCut::trace(const std::string& message) {
    if (UTL) UTL->trace(TAG, message);
}

void AdCut::createScene(const SceneEvent&) {
    trace("createScene()");
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    // The whole screen, beyond the content area on any aspect ratio.
    const plat::ContentMetrics& m = e->display().metrics();
    double cx = screen ? screen->centerX : m.screenOriginX + m.actualContentWidth / 2;
    double cy = screen ? screen->centerY : m.screenOriginY + m.actualContentHeight / 2;
    double w = screen ? screen->width : m.actualContentWidth;
    double h = screen ? screen->height : m.actualContentHeight;
    black_ = e->display().newRect(*view, cx, cy, w, h);
    black_->fill = {0, 0, 0, 1};
}

void AdCut::willEnterScene(const SceneEvent&) {
    frameCount_ = 0;
    framesWithoutAd_ = 0;
    movedOn_ = false;
}

void AdCut::enterScene(const SceneEvent& event) {
    trace("enterScene()");
    const nlohmann::json& p = event.params;
    if (p.is_object()) {
        if (auto it = p.find("nextScene"); it != p.end() && it->is_string()) nextScene_ = it->get<std::string>();
        if (auto it = p.find("wantAd"); it != p.end() && it->is_boolean()) wantAd_ = it->get<bool>();
    }
    if (storyboard) storyboard->removeAll();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
    if (wantAd_ && ADM) {
        ADM->adSceneShouldAdvance = false;
        ADM->showAdmobFullscreenAd();
    } else if (ADM) {
        ADM->adSceneShouldAdvance = true;
    }
}

// Without the ad service there is nothing to wait for. While an ad covers
// the screen the player is looking at it: those frames do not count towards
// the limit, so the next screen never starts under the ad.
void AdCut::onFrame() {
    ++frameCount_;
    if (movedOn_) return;
    const bool adOnScreen = ADM && ADM->adDisplayed;
    if (!adOnScreen) ++framesWithoutAd_;
    bool advance = !ADM || ADM->adSceneShouldAdvance;
    if (advance || framesWithoutAd_ > kMaxFrames) moveOn();
}

void AdCut::moveOn() {
    trace("nextScene() " + nextScene_);
    movedOn_ = true;
    if (storyboard) storyboard->gotoScene(nextScene_, {.effect = "crossFade", .time = kLeaveTime});
}

void AdCut::exitScene(const SceneEvent&) {
    trace("exitScene()");
    removeEnterFrame(frameListener_);
    frameListener_ = 0;
}

void AdCut::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    if (plat::DisplayObject* black = black_.get()) black->removeSelf();
    black_.reset();
    if (ADM) ADM->lastAdTime = ADM->nowSeconds();
}
