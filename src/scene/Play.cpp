#include "scene/Play.h"

#include "core/GameUI.h"
#include "core/PauseManager.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/Implementation.h"
#include "game/SavedGame.h"
#include "platform/Engine.h"

namespace {

double screenTop() { return screen ? screen->minY : 0; }
double safeTop() { return screen ? screen->safe.minY : 0; }

bool isPlayPaused() { return PAU && PAU->isPlayPaused; }

}  // namespace

void Play::trace(const char* message) {
    if (UTL) UTL->trace("PLA", message);
}

// ---- scene events ----

void Play::createScene(const SceneEvent& event) {
    trace("createScene()");
    if (SCR) SCR->init();
    if (!view) return;
    createTouchCatcher(*view);
    if (Game) createGame(event);
    createPauseButton(*view);
}

// The game kept on file when the title's continue button asked for it and
// the file still holds one; a new game otherwise.
void Play::createGame(const SceneEvent& event) {
    const bool resume = event.params.is_object() && event.params.value("resume", false) == true;
    plat::Engine* e = plat::engine();
    if (resume && e) {
        if (std::optional<SavedGame> saved = SavedGame::load(e->files())) {
            SavedGame::claim(e->files(), saved->id);
            Game->create(*this, *saved);
            return;
        }
    }
    Game->create(*this);
}

// A surface under the whole game that hears every touch nothing else took.
void Play::createTouchCatcher(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    const double w = screen ? screen->width : e->display().metrics().actualContentWidth;
    const double h = screen ? screen->height : e->display().metrics().actualContentHeight;
    const double cx = screen ? screen->centerX : w / 2, cy = screen ? screen->centerY : h / 2;
    touchCatcher_ = e->display().newRect(parent, cx, cy, w, h);
    if (plat::Rect* r = touchCatcher_.get()) {
        r->isVisible = false;
        r->isHitTestable = true;
        r->name = "touch catcher";
        r->toBack();
    }
}

void Play::createPauseButton(plat::Group& parent) {
    if (!GUI) return;
    pauseButton_ = GUI->makeButton(parent, "pause64", PAUSE_BUTTON_X, screenTop() + PAUSE_BUTTON_HIDDEN_Y,
                                   [this](const plat::TouchEvent&) { pauseLocally(true); });
    if (Button* b = pauseButton_.get()) {
        if (plat::DisplayObject* o = b->object().get()) {
            o->alpha = PAUSE_BUTTON_ALPHA;
            o->name = "pause button";
        }
    }
}

void Play::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    if (Game) Game->present();
    stopHandlers();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent& e) { onFrame(e); });
    if (plat::Rect* r = touchCatcher_.get())
        r->onTouch = [](const plat::TouchEvent& e) { return Game && Game->onScreenTouch(e); };
}

void Play::enterScene(const SceneEvent&) {
    trace("enterScene()");
    if (storyboard) storyboard->removeAll();
    entered_ = true;
    resumeLocally();
    if (Game) Game->begin();
}

void Play::exitScene(const SceneEvent&) {
    trace("exitScene()");
    entered_ = false;
    if (Button* b = pauseButton_.get()) b->disabled = true;
    if (Game) {
        Game->exiting();
        Game->discardSavedGame();  // the game was left
    }
    stopHandlers();
    if (USR) USR->save();
}

void Play::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    stopHandlers();
    if (GUI) GUI->destroyButton(pauseButton_);
    pauseButton_.reset();
    if (Game) Game->destroy();
    if (plat::Rect* r = touchCatcher_.get()) r->removeSelf();
    touchCatcher_.reset();
}

// Only the pause overlay's resume button ends an overlay with resume = true.
void Play::overlayEnded(const SceneEvent& event) {
    if (event.sceneName != PAUSE_OVERLAY || !event.params.is_object()) return;
    auto it = event.params.find("resume");
    if (it != event.params.end() && it->is_boolean() && it->get<bool>()) resumeLocally();
}

// Before the entrance has ended there is no game to pause yet: an overlay
// shown now would be swept away by the end of the scene change.
// A coach card that shows is sent away first.
bool Play::onBackKeyPress() {
    if (entered_ && !isPlayPaused() && Game && Game->dismissCoach()) return true;
    if (entered_ && !isPlayPaused()) pauseLocally();
    return true;
}

// ---- pause and resume ----

void Play::pauseLocally(bool withAudio) {
    if (USR) USR->save();
    if (PAU) PAU->pausePlay(withAudio);
    if (!Game) return;
    Game->suspend();
    hidePauseButton();
    if (storyboard) {
        storyboard->showOverlay(PAUSE_OVERLAY, {.effect = "fade",
                                                .time = 100,
                                                .params = nlohmann::json::object(),
                                                .isModal = true,
                                                .modalParentName = NAME});
    }
}

void Play::resumeLocally() {
    if (PAU) PAU->resumePlay();
    if (Game) Game->unsuspend();
    showPauseButton();
}

void Play::hidePauseButton() {
    Button* b = pauseButton_.get();
    if (!b || b->disabled) return;
    b->disabled = true;
    b->unfocus();
    slidePauseButton(screenTop() + PAUSE_BUTTON_HIDDEN_Y);
}

void Play::showPauseButton() {
    Button* b = pauseButton_.get();
    if (!b) return;
    if (plat::DisplayObject* o = b->object().get()) {
        o->toFront();
        o->isVisible = true;
    }
    slidePauseButton(safeTop() + PAUSE_BUTTON_SHOWN_Y);
    b->disabled = false;
}

// One slide at a time: a new one replaces a slide still running.
void Play::slidePauseButton(double y) {
    plat::Engine* e = plat::engine();
    Button* b = pauseButton_.get();
    if (!e || !b || !b->object()) return;
    e->transitions().cancel(pauseSlide_);
    pauseSlide_ = e->transitions().to(b->object(), {.time = PAUSE_SLIDE_MS, .y = y});
}

// ---- per frame ----

// Nothing moves while play is paused or the app is suspended: the game's
// clock stands still.
void Play::onFrame(const plat::FrameEvent& event) {
    if (isPlayPaused() || (PAU && !PAU->isAppActive)) return;
    if (Game) Game->onEnterFrame(event);
}

void Play::stopHandlers() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
    if (plat::Rect* r = touchCatcher_.get()) r->onTouch = nullptr;
}
