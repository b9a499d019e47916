#pragma once
// scene.Title: the home screen. The tinted background and the title artwork
// with its entrance and exit animations; the back key asks for a second
// press before the application closes.
#include "core/BackKeyWidget.h"
#include "core/Scene.h"

class Title : public Scene {
public:
    Title() : Scene("TTL.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    void overlayEnded(const SceneEvent&) override {}
    bool onBackKeyPress() override;

    // The title image folds across and fades out.
    void transitionOut();

    int frameCount() const { return frameCount_; }
    const BackKeyWidget& backKeyWidget() const { return backKey_; }

private:
    void createBackground(plat::Group& parent);
    void createTitleImage(plat::Group& parent);
    void startEntrance();
    void updateActors();
    void onFrame();
    void stopFrames();

    int frameCount_ = 0;
    plat::Ref<plat::DisplayObject> bkgndImage_;
    plat::Ref<plat::Image> titleImage_;
    plat::ListenerId frameListener_ = 0;
    BackKeyWidget backKey_;
};
