/*
 * Builds and runs a menu screen whose buttons lead to other scenes, the store page, links and an
 * email. createScene() lays out one column from the top down, each row method handing the next its
 * y. Presses go through newButton(), which also clears the counter behind the version label;
 * enough presses on that label open a dialog. willEnterScene() starts the spinner's frame updates,
 * exitScene() stops them and saves the user data, and destroyScene() takes down what was built.
 */
#include "scene/Info.h"

#include "VersionData.h"
#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/MenuBackground.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

namespace {


constexpr double kSpinnerAlpha = 0.05;
constexpr double kTitleY = 36, kTitleSize = 36;
constexpr double kRowTextX = 40, kRowTextSize = 30;
constexpr double kRowButtonX = 410;
// A row text ends this far left of its button's left edge; a longer one is
// drawn smaller so that it never runs under the button.
constexpr double kRowTextRoom = kRowButtonX - 32 - 10 - kRowTextX;
// The last contact button stands in the column of the row buttons, at 410; the other two are 70
// apart to its left.
constexpr double kContactX[] = {270, 340, 410};
constexpr double kSmallTextSize = 16, kSmallTextAlpha = 0.5, kSmallTextStep = 20;
constexpr double kBackX = 40, kBackFromBottom = 40;
constexpr double kVersionPressScale = 1.005;
constexpr double kTabletAspect = 1.5;

void trace(const char* message) {
    if (UTL) UTL->trace("NFO", message);
}

// Every running animation ends before the screen is left.
void cancelAnimations() {
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
}

}  // namespace

Info::Rows Info::rows() const {
    plat::Engine* e = plat::engine();
    // A squatter display gets a tighter column: the first button 130 below the top instead of 150,
    // and a step of 70 instead of 80.
    if (e && devicePixelAspect(e->display()) < kTabletAspect) return {130, 70};
    return {150, 80};
}

void Info::createScene(const SceneEvent&) {
    trace("createScene()");
    plat::Engine* e = plat::engine();
    plat::Group* parent = view.get();
    if (!e || !parent) return;
    background_ = newMenuBackground(e->display(), *parent);
    spinner_ = std::make_unique<Spinner>(*parent, kSpinnerAlpha);
    const ScreenArea s = measuredScreenArea(e->display()), safe = measuredSafeArea(e->display());
    // The column hangs from the top of the safe area, clear of a notch, and
    // the back button stands on its bottom, clear of the system bar.
    newLabel(*parent, "INFO", kTitleSize, s.centerX, safe.minY + kTitleY, 1);
    createRows(*parent, safe.minY);
    controls_.back = newButton(*parent, "back64", kBackX, safe.maxY - kBackFromBottom,
                               [this] { go("scene.Title", "fadeOver"); });
}

plat::Ref<plat::Text> Info::newLabel(plat::Group& parent, const std::string& text, double size, double x, double y,
                                     double alpha) {
    plat::Ref<plat::Text> label = GameUI::newUiText(parent, text, x, y, size);
    if (plat::Text* t = label.get()) {
        t->fill = {1, 1, 1, 1};
        t->alpha = alpha;
    }
    texts_.push_back(label);
    return label;
}

plat::Ref<Button> Info::newButton(plat::Group& parent, const char* frame, double x, double y,
                                  std::function<void()> action) {
    if (!GUI) return {};
    return GUI->makeButton(parent, frame, x, y, [this, action = std::move(action)](const plat::TouchEvent&) {
        // Cleared before the action, so presses on the version label add up only while no button
        // made here is pressed in between.
        codeButtonPressCount_ = 0;
        action();
    });
}

// Needs the engine, which createScene() has checked. With top at 0 and rows {150, 80} the centres
// fall at 150 for stats, 150 + 80 = 230 for scoring and 230 + 1.5 * 80 = 350 for the first link
// row; the extra half step sets the two groups apart.
void Info::createRows(plat::Group& parent, double top) {
    const Rows r = rows();
    const double cx = measuredScreenArea(plat::engine()->display()).centerX;
    controls_.stats = newButton(parent, "stats128x64", cx, top + r.first, [this] { go("scene.Stats", "fade"); });
    const double scoringY = top + r.first + r.step;
    controls_.scoring = newButton(parent, "scoring128x48", cx, scoringY, [this] { go("scene.Scoring", "fade"); });
    createLinkRows(parent, scoringY + 1.5 * r.step, r.step);
}

void Info::createLinkRows(plat::Group& parent, double y, double step) {
    auto rowText = [&](const char* text, double rowY) {
        plat::Text* t = newLabel(parent, text, kRowTextSize, kRowTextX, rowY, 1).get();
        if (!t) return;
        t->anchorX = 0;
        // Both axes shrink alike, which keeps the letters' shape. The room is 410 - 32 - 10 - 40 =
        // 328, so a text 410 wide is drawn at 0.8.
        if (t->width() > kRowTextRoom) t->xScale = t->yScale = kRowTextRoom / t->width();
    };
    rowText("LIKE THIS GAME?  RATE IT!", y);
    controls_.rate = newButton(parent, "rate64", kRowButtonX, y, [this] { rate(); });
    y += step;
    rowText("CHECK OUT OUR OTHER GAMES!", y);
    controls_.moreGames = newButton(parent, "moregames64", kRowButtonX, y, [this] { go("scene.MoreGames", "fadeOver"); });
    y += step;
    rowText("CONTACT US:", y);
    controls_.facebook =
        newButton(parent, "facebook64", kContactX[0], y, [this] { openLink(VER ? VER->linkFacebook : ""); });
    controls_.email = newButton(parent, "email64", kContactX[1], y, [this] { email(); });
    controls_.twitter =
        newButton(parent, "twitter64", kContactX[2], y, [this] { openLink(VER ? VER->linkTwitter : ""); });
    createFooter(parent, y + step);
}

void Info::createFooter(plat::Group& parent, double y) {
    const double cx = measuredScreenArea(plat::engine()->display()).centerX;
    const std::string version = "Version: " + (VER ? VER->versionStringWithStore : std::string());
    plat::Ref<plat::Text> versionText = newLabel(parent, version, kSmallTextSize, cx, y, kSmallTextAlpha);
    // The label itself becomes the button. It is not made through newButton(), whose handler would
    // set the press count back to zero at each press.
    if (GUI && versionText) {
        controls_.version = GUI->makeButtonFromObject(&parent, versionText, {}, {},
                                                      [this](const plat::TouchEvent&) { pressVersion(); });
        if (Button* b = controls_.version.get()) {
            b->silent = true;
            b->pressScale = kVersionPressScale;
        }
    }
    newLabel(parent, VER ? VER->copyrightLine : std::string(), kSmallTextSize, cx, y + kSmallTextStep, kSmallTextAlpha);
    newLabel(parent, MUSIC_CREDIT, kSmallTextSize, cx, y + 2 * kSmallTextStep, kSmallTextAlpha);
}

void Info::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
    codeButtonPressCount_ = 0;
    // Drops a listener left from an earlier entry, so that two of them cannot run onFrame() in the
    // same frame.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Info::enterScene(const SceneEvent&) {
    trace("enterScene()");
    if (storyboard) storyboard->removeAll();
}

void Info::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
    if (USR) USR->save();
}

void Info::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    stopFrames();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    if (GUI) {
        // A button added to controls_ has to be added to this list too, or its reference is
        // dropped below without the button being destroyed.
        for (const plat::Ref<Button>* b : {&controls_.stats, &controls_.scoring, &controls_.rate, &controls_.moreGames,
                                           &controls_.facebook, &controls_.email, &controls_.twitter,
                                           &controls_.version, &controls_.back})
            GUI->destroyButton(*b);
    }
    controls_ = {};
    for (const plat::Ref<plat::Text>& t : texts_)
        if (plat::Text* text = t.get()) text->removeSelf();
    texts_.clear();
    if (plat::DisplayObject* b = background_.get()) b->removeSelf();
    background_.reset();
}

bool Info::onBackKeyPress() {
    if (sceneChangeRunning()) return true;
    go("scene.Title", "fadeOver");
    return true;
}

void Info::go(const char* scene, const char* effect) {
    // Comes before the scene check, so the animations end even when the scene does not exist and
    // this screen stays.
    cancelAnimations();
    if (storyboard && storyboard->hasScene(scene)) storyboard->gotoScene(scene, {.effect = effect, .time = 200});
}

// The choice is kept even when the store page cannot be opened.
void Info::rate() {
    if (USR && USR->data) {
        USR->data->hasRated = true;
        USR->save();
    }
    openLink(VER ? VER->linkStoreApp : "");
}

void Info::email() {
    plat::Engine* e = plat::engine();
    if (!e || !VER) return;
    e->native().composeEmail(VER->emailUsTo, VER->emailUsSubject, VER->emailUsBody);
}

// What the link opener answers makes no difference here.
void Info::openLink(const std::string& url) {
    plat::Engine* e = plat::engine();
    // An empty address, which the callers pass when there is no version data, opens nothing.
    if (e && !url.empty()) e->native().openURL(url);
}

void Info::pressVersion() {
    // Presses short of CODE_PRESSES are only counted. The one that reaches it sets the count back
    // to zero before the dialog is looked up, so a missing dialog also costs a full new series of
    // presses.
    if (++codeButtonPressCount_ < CODE_PRESSES) return;
    codeButtonPressCount_ = 0;
    if (!storyboard || !storyboard->hasScene("dialog.CodeEntry")) return;
    storyboard->showOverlay("dialog.CodeEntry",
                            {.effect = "fade", .time = 100, .isModal = true, .modalParentName = NAME});
}

void Info::onFrame() {
    ++frameCount_;
    if (spinner_) spinner_->update();
}

void Info::stopFrames() {
    // Zero stands for no listener, so a second call, as from exitScene() and then destroyScene(),
    // does nothing.
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
