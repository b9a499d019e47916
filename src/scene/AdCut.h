#pragma once
// scene.AdCut: the black scene the player passes through on the way out of
// an overlay when an interstitial is due. It shows the ad and moves on to
// its next scene when the ad is closed, fails or is not there, and after at
// most 90 frames without an ad on screen even when the network never answers.
//
// Parameters: nextScene (default "scene.Play"), wantAd (default false).
#include <memory>
#include <string>

#include "core/Scene.h"
#include "platform/DisplayObject.h"

class AdCut : public Scene {
public:
    AdCut() : Scene("SCN.ADCT") {}
    static std::unique_ptr<Scene> create() { return std::make_unique<AdCut>(); }

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    // The back key is ignored here.
    bool onBackKeyPress() override { return true; }

    int frameCount() const { return frameCount_; }
    bool hasMovedOn() const { return movedOn_; }

    static constexpr const char* NAME = "scene.AdCut";
    static constexpr const char* TAG = "ADC";
    static constexpr const char* kDefaultNextScene = "scene.Play";
    // The scene moves on by itself once its frames without an ad on screen
    // exceed this.
    static constexpr int kMaxFrames = 90;
    static constexpr double kLeaveTime = 200;  // ms, "crossFade"

private:
    void onFrame();
    void moveOn();
    static void trace(const std::string& message);

    plat::Ref<plat::Rect> black_;
    std::string nextScene_ = kDefaultNextScene;
    bool wantAd_ = false;
    int frameCount_ = 0;
    int framesWithoutAd_ = 0;  // the frames the limit counts
    bool movedOn_ = false;
    plat::ListenerId frameListener_ = 0;
};
