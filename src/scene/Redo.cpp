#include "scene/Redo.h"

#include "core/MeasuredScreen.h"
#include "core/TintedBackground.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "platform/Engine.h"
#include "scene/Play.h"

void Redo::trace(const char* message) {
    if (UTL) UTL->trace("RDO", message);
}

void Redo::createScene(const SceneEvent&) {
    trace("createScene()");
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    const ScreenArea s = measuredScreenArea();
    background_ = newTintedPicture(e->display(), *view, s);
}

void Redo::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
}

// The old game and its overlay went at the end of the change that brought
// us here, before the new play scene is built.
void Redo::enterScene(const SceneEvent&) {
    trace("enterScene()");
    if (storyboard) storyboard->removeAll();
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Redo::onFrame() {
    ++frameCount_;
    if (frameCount_ <= 1) return;
    stopFrames();  // exitScene removes it as well; the step is taken once
    if (storyboard) storyboard->gotoScene(Play::NAME, {.effect = "fadeOver", .time = PLAY_EFFECT_MS});
}

void Redo::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
}

void Redo::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    stopFrames();
    if (plat::Image* bg = background_.get()) bg->removeSelf();
    background_.reset();
}

void Redo::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
