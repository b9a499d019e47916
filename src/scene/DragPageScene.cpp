/*
 * Runs the frame updates and the dragging of a one-page screen. Frames run from willEnterScene()
 * to exitScene(), while drags begin only with enterScene(). The controls and the spinner are used
 * but not created here, and the spinner may be absent.
 */
#include "scene/DragPageScene.h"

#include "core/Utility.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

void DragPageScene::note(const std::string& message) const {
    if (UTL) UTL->trace(traceTag_, message);
}

void DragPageScene::willEnterScene(const SceneEvent&) {
    note("willEnterScene()");
    frameCount_ = 0;
    // Entering twice without an exit would otherwise leave two listeners, each counting every
    // frame.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void DragPageScene::enterScene(const SceneEvent&) {
    note("enterScene()");
    if (storyboard) storyboard->removeAll();
    controls_.attach();
}

void DragPageScene::exitScene(const SceneEvent&) {
    note("exitScene()");
    stopFrames();
    controls_.detach();
}

void DragPageScene::onFrame() {
    ++frameCount_;
    if (spinner_) spinner_->update();
}

void DragPageScene::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}

bool DragPageScene::onBackKeyPress() {
    // The key is swallowed during a change, so a second one doesn't start on top of it.
    if (sceneChangeRunning()) return true;
    goTo("scene.Info");
    return true;
}

void DragPageScene::goTo(const char* sceneName) {
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    if (!storyboard) return;
    if (!storyboard->hasScene(sceneName)) {
        note(std::string("no scene ") + sceneName);
        return;
    }
    storyboard->gotoScene(sceneName, SceneOptions{.effect = "fadeOver", .time = LEAVE_MS});
}
