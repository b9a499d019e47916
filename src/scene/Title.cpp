#include "scene/Title.h"

#include "core/AudioManager.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

namespace {

constexpr double kTitleWidth = 512, kTitleHeight = 256;
constexpr double kTitleTopGap = 10;          // below the top of the safe area
constexpr double kEntranceMs = 400;
constexpr double kTitleStartXScale = -0.9;   // the entrance unfolds it from mirrored
constexpr double kTitleStartAlpha = 0.01;
constexpr double kOutMs = 200;
constexpr double kOutXScaleDelta = -0.9;

void trace(const char* message) {
    if (UTL) UTL->trace("TTL", message);
}

struct ScreenSize {
    double width, height, centerX, centerY;
};

ScreenSize screenSize(const plat::Display& display) {
    if (SCR && SCR->isMeasured())
        return {SCR->SCREEN_WIDTH, SCR->SCREEN_HEIGHT, SCR->SCREEN_CENTER_X, SCR->SCREEN_CENTER_Y};
    const plat::ContentMetrics& m = display.metrics();
    return {m.actualContentWidth, m.actualContentHeight, m.actualContentWidth / 2, m.actualContentHeight / 2};
}

void tint(plat::DisplayObject& object) {
    if (USR) {
        USR->applyBackgroundTint(object);
        return;
    }
    const auto t = UserRecord{}.backgroundTint;
    object.fill = {static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2]), 1};
}

}  // namespace

void Title::createScene(const SceneEvent&) {
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    createBackground(*view);
    spinner_ = std::make_unique<Spinner>(*view);
    createTitleImage(*view);
    // The play button and the gear button join here.
    updateActors();
}

void Title::createBackground(plat::Group& parent) {
    plat::Display& display = plat::engine()->display();
    const ScreenSize s = screenSize(display);
    plat::Ref<plat::DisplayObject> back = display.newImageRect(parent, "images/background.jpg", s.width, s.height);
    // Without the picture the tint alone still gives the screen its colour.
    if (!back) back = display.newRect(parent, 0, 0, s.width, s.height);
    if (plat::DisplayObject* b = back.get()) {
        b->x = s.centerX;
        b->y = s.centerY;
        tint(*b);
    }
    bkgndImage_ = back;
}

void Title::createTitleImage(plat::Group& parent) {
    plat::Display& display = plat::engine()->display();
    titleImage_ = display.newImageRect(parent, "images/title.png", kTitleWidth, kTitleHeight);
    if (plat::Image* image = titleImage_.get()) {
        const double top = screen ? screen->safe.minY : 0;
        image->x = screenSize(display).centerX;
        image->y = top + kTitleTopGap + kTitleHeight / 2;
    }
}

void Title::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
    if (AUD) AUD->playSong("title");
    startEntrance();
    updateActors();
    frameCount_ = 0;
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Title::startEntrance() {
    plat::Engine* e = plat::engine();
    if (!e || !titleImage_) return;
    e->transitions().from(titleImage_, plat::Tween{.time = kEntranceMs,
                                                   .easing = plat::Easing::InQuart,
                                                   .xScale = kTitleStartXScale,
                                                   .yScale = 1.0,
                                                   .alpha = kTitleStartAlpha});
}

void Title::enterScene(const SceneEvent&) {
    trace("enterScene()");
    if (storyboard) storyboard->removeAll();
}

void Title::exitScene(const SceneEvent&) {
    trace("exitScene()");
    transitionOut();
    backKey_.hide();
    stopFrames();
}

void Title::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    backKey_.destroy();
    if (plat::DisplayObject* b = bkgndImage_.get()) b->removeSelf();
    bkgndImage_.reset();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    if (plat::Image* t = titleImage_.get()) t->removeSelf();
    titleImage_.reset();
}

bool Title::onBackKeyPress() { return backKey_.onBackKeyPress(); }

void Title::transitionOut() {
    plat::Engine* e = plat::engine();
    if (!e || !titleImage_) return;
    plat::Transitions& tr = e->transitions();
    tr.to(titleImage_, plat::Tween{.time = kOutMs, .delta = true, .xScale = kOutXScaleDelta});
    tr.to(titleImage_, plat::Tween{.time = kOutMs, .alpha = 0.0});
}

// The play button's glow advances here, after the spinner, once it exists.
void Title::updateActors() {
    if (spinner_) spinner_->update();
}

void Title::onFrame() {
    ++frameCount_;
    updateActors();
}

void Title::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
