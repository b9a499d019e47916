#pragma once
// scene.Title: the home screen. The tinted background, the rotating
// backdrop and the title artwork with its entrance and exit animations; the
// back key asks for a second press before the application closes.
#include <memory>

#include "core/BackKeyWidget.h"
#include "core/Scene.h"
#include "game/Spinner.h"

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
    // The backdrop; empty before createScene and after destroyScene.
    const Spinner* spinner() const { return spinner_.get(); }

private:
    void createBackground(plat::Group& parent);
    void createTitleImage(plat::Group& parent);
    void startEntrance();
    void updateActors();
    void onFrame();
    void stopFrames();

    int frameCount_ = 0;
    plat::Ref<plat::DisplayObject> bkgndImage_;
    std::unique_ptr<Spinner> spinner_;
    plat::Ref<plat::Image> titleImage_;
    plat::ListenerId frameListener_ = 0;
    BackKeyWidget backKey_;
};
