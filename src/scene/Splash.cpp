/*
 * Shows a still picture while a frame counter drives the start-up. createScene picks up an
 * optional board name, enterScene starts the counter, and onFrame first runs the preload and then,
 * one frame later, calls leave, which chooses the next scene. The listener comes off at that point
 * or in exitScene, whichever is first.
 */
#include "scene/Splash.h"

#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/Preloader.h"
#include "platform/Engine.h"

namespace {

void trace(const char* message) {
    if (UTL) UTL->trace("SPL", message);
}

}  // namespace

void Splash::createScene(const SceneEvent& event) {
    trace("createScene()");
    // Only a string is accepted; with a missing or different value board_ keeps its empty default,
    // and leave goes to the title.
    if (auto it = event.params.find("board"); event.params.is_object() && it != event.params.end() && it->is_string())
        board_ = it->get<std::string>();
    if (storyboard) storyboard->removeAll();
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    // A missing picture is skipped: the splash still preloads and moves on.
    splashImage_ = e->display().newImage(*view, "images/splash.png");
    if (plat::Image* image = splashImage_.get()) {
        const plat::ContentMetrics& m = e->display().metrics();
        image->x = m.contentCenterX;
        image->y = m.contentCenterY;
    }
}

void Splash::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
}

void Splash::enterScene(const SceneEvent&) {
    trace("enterScene()");
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Splash::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
}

void Splash::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    if (plat::Image* image = splashImage_.get()) image->removeSelf();
    splashImage_.reset();
}

void Splash::onFrame() {
    ++frameCount_;
    if (frameCount_ == kPreloadFrame && Preloader) {
        Preloader->startBoard = board_;
        Preloader->preload();
    }
    if (frameCount_ == kLeaveFrame) {
        // Stops the counting before the change is asked for, so no further frame reaches onFrame.
        stopFrames();
        leave();
    }
}

void Splash::leave() {
    if (!storyboard) return;
    // A board also needs loaded user data to store the choice in; without it the title comes up
    // instead.
    if (!board_.empty() && USR && USR->data) {
        if (USR->data->layout != board_) {  // the start-up save already chose it
            USR->data->layout = board_;
            USR->save();
        }
        storyboard->gotoScene("scene.Play", {.effect = "fadeOver", .time = 200});
        return;
    }
    storyboard->gotoScene("scene.Title", {.effect = "crossFade", .time = kLeaveTimeMs});
}

void Splash::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
