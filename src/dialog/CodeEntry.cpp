/*
 * Runs a keypad overlay whose keys build up one typed string, and acts when that whole string
 * matches a known sequence. createScene builds the picture and the buttons; a tap goes to
 * pressKey, which lets pushKey decide and then carries out the action. A reset is only offered
 * here: the alert's answer arrives in onResetAnswer. The close button and the back key both end in
 * close(), which hides the overlay through the storyboard.
 */
#include "dialog/CodeEntry.h"

#include "VersionData.h"
#include "core/AudioManager.h"
#include "core/DebugInfo.h"
#include "core/GameUI.h"
#include "core/ImmersiveMode.h"
#include "core/MeasuredScreen.h"
#include "core/MenuBackground.h"
#include "core/PanelLook.h"
#include "core/PauseManager.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

namespace {

constexpr double kFrameAlpha = 0.95;
constexpr double kShadeAlpha = 0.5;
// Offsets count from the panel's centre, so its edges lie at y -200 and +200. The title sits at
// -165, the feedback line at -135, the key plates span -115 to +115 and the close button 139 to
// 171.
constexpr double kPanelW = 280, kPanelH = 400;
constexpr double kTitleDy = -165, kFeedbackDy = -135;
constexpr double kTitleSize = 34;     // the title and the key labels
constexpr double kFeedbackSize = 22;
constexpr double kKeyRadius = 25, kKeyDx = 70, kKeyDy = 60;
// The product must stay 12, the length of KEYS, keys_ and labels_, which createKeys indexes with
// one counter.
constexpr int kColumns = 3, kRows = 4;
constexpr double kCloseDy = 155, kCloseSize = 32;
constexpr double kFeedbackFadeMs = 1000;
constexpr const plat::Color kWhite{1, 1, 1, 1};
constexpr const plat::Color kShadow{0, 0, 0, 0.5};

void trace(const std::string& message) {
    if (UTL) UTL->trace("DLG.CODE", message);
}

std::string resetCode() { return VER ? VER->keypadResetCode : std::string(); }

// The debug overlay switches on and off here; one that was never made
// (a release build) is made first.
void toggleDebugOverlay() {
    if (DBG) DBG->toggle();
}

// The answer to the reset question. Everything it needs is global, so it
// does not mind the keypad having gone while the question was open.
void onResetAnswer(int index) {
    // Any other index skips to the immersive restore at the end. init() goes before save(), so
    // that the state after the reset is what gets stored.
    if (index == 1 && USR) {
        trace("reset all settings and progress");
        USR->init();
        USR->save();
        // Music and sound follow the restored settings at once.
        if (AUD) AUD->reconfig();
    }
    restoreImmersiveSticky();
}

// A key: a round wooden plate, or a plain disc when its picture is missing.
plat::Ref<plat::DisplayObject> newKey(plat::Display& display, plat::Group& parent, double x, double y) {
    if (plat::Ref<plat::Image> plate = display.newImageRect(parent, panellook::KEY_IMAGE, 2 * kKeyRadius,
                                                           2 * kKeyRadius)) {
        plate->x = x;
        plate->y = y;
        return plate;
    }
    plat::Ref<plat::Circle> disc = display.newCircle(parent, x, y, kKeyRadius);
    if (plat::Circle* c = disc.get()) c->fill = {0.5f, 0.33f, 0.18f, 1};
    return disc;
}

}  // namespace

void CodeEntry::createScene(const SceneEvent&) {
    trace("createScene()");
    plat::Engine* e = plat::engine();
    plat::Group* parent = view.get();
    if (!e || !parent) return;
    // The frame's alpha and removal reach the shade, panel, title and feedback line, but not the
    // keys, which createKeys puts directly into the view.
    frame_ = e->display().newGroup(*parent);
    plat::Group* frame = frame_.get();
    if (!frame) return;
    frame->alpha = kFrameAlpha;
    const ScreenArea s = measuredScreenArea(e->display());
    createFrame(*frame, s.centerX, s.centerY);
    createKeys(*parent, s.centerX, s.centerY);
}

void CodeEntry::createFrame(plat::Group& parent, double cx, double cy) {
    plat::Display& display = plat::engine()->display();
    const ScreenArea s = measuredScreenArea(display);
    if (plat::Rect* shade = display.newRect(parent, s.centerX, s.centerY, s.width, s.height).get()) {
        shade->fill = {0, 0, 0, 1};
        shade->alpha = kShadeAlpha;
    }
    panellook::newPanel(parent, cx, cy, kPanelW, kPanelH, {.backed = true});
    if (!GUI) return;
    title_ = GUI->newShadowText(parent, cx, cy + kTitleDy, "KEYPAD", GameUI::uiFontName, kTitleSize,
                                plat::TextAlign::Center, kWhite, kShadow);
    feedback_ = GUI->newShadowText(parent, cx, cy + kFeedbackDy, "", GameUI::uiFontName, kFeedbackSize,
                                   plat::TextAlign::Center, kWhite, kShadow);
    if (plat::Group* g = feedback_->group.get()) g->alpha = 0;
}

void CodeEntry::createKeys(plat::Group& parent, double cx, double cy) {
    plat::Display& display = plat::engine()->display();
    if (!GUI) return;
    for (int i = 0; i < kRows * kColumns; ++i) {
        // The column is i % 3 and the row i / 3, an integer division; dividing by 2.0 keeps the
        // half step that centres four rows. Index 0 lands at (-70, -90) from the centre, index 10,
        // the "0" key, at (0, +90).
        const double x = cx + (i % kColumns - (kColumns - 1) / 2.0) * kKeyDx;
        const double y = cy + (i / kColumns - (kRows - 1) / 2.0) * kKeyDy;
        plat::Ref<plat::DisplayObject> key = newKey(display, parent, x, y);
        const std::string label = KEYS[i];
        // The handler keeps its own copy of the label, since the loop's string is gone when a tap
        // comes. It also holds this, so the buttons must not outlive the scene.
        keys_[i] = GUI->makeButtonFromObject(&parent, key, {}, {},
                                             [this, label](const plat::TouchEvent&) { pressKey(label); });
        labels_[i] = GUI->newShadowText(parent, x, y, label, GameUI::uiFontName, kTitleSize,
                                        plat::TextAlign::Center, kWhite, kShadow);
        if (Button* b = keys_[i].get()) {
            b->radius = kKeyRadius;
            b->child = labels_[i]->group;
        }
    }
    close_ = GUI->makeButton(parent, "close64", cx, cy + kCloseDy, [this](const plat::TouchEvent&) { close(); });
    if (auto* image = dynamic_cast<plat::Image*>(close_ ? close_->object().get() : nullptr)) {
        image->w = kCloseSize;
        image->h = kCloseSize;
    }
}

void CodeEntry::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
    codeButtonHistory_.clear();
    // Drops a listener left from an earlier entry; otherwise its id would be overwritten and it
    // could no longer be removed.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void CodeEntry::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
}

void CodeEntry::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    // After an exitScene this finds a zero id and does nothing; it matters when the scene is
    // destroyed without one.
    stopFrames();
    if (GUI) {
        for (const plat::Ref<Button>& key : keys_) GUI->destroyButton(key);
        GUI->destroyButton(close_);
    }
    for (std::unique_ptr<ShadowText>& label : labels_) {
        if (label) label->destroy();
        label.reset();
    }
    for (std::unique_ptr<ShadowText>* t : {&title_, &feedback_}) {
        if (*t) (*t)->destroy();
        t->reset();
    }
    if (plat::Group* f = frame_.get()) f->removeSelf();
    frame_.reset();
    if (UTL) UTL->debugGroupContents(view.get(), "DLG.CODE");
}

bool CodeEntry::onBackKeyPress() {
    close();
    return true;
}

CodeEntry::Action CodeEntry::pushKey(const std::string& label) {
    codeButtonHistory_ += label;
    if (label == "#") codeButtonHistory_.clear();
    if (codeButtonHistory_ == "*") {
        codeButtonHistory_.clear();
        return Action::ToggleDebug;
    }
    const std::string code = resetCode();
    // Without the empty check, "#" would offer a reset when no code is set, as the cleared history
    // equals an empty code. The whole history has to match: with a code of "12", typing 3, 1, 2
    // gives "312" and does nothing until "#" clears it. A code starting with "*" could not match,
    // because the star alone is taken above.
    if (USR && !code.empty() && codeButtonHistory_ == code) {
        codeButtonHistory_.clear();
        return Action::OfferReset;
    }
    return Action::None;
}

void CodeEntry::pressKey(const std::string& label) {
    switch (pushKey(label)) {
        case Action::ToggleDebug: toggleDebugOverlay(); break;
        case Action::OfferReset: offerReset(); break;
        case Action::None: break;
    }
}

void CodeEntry::showFeedback(const std::string& text) {
    plat::Engine* e = plat::engine();
    if (!e || !feedback_) return;
    feedback_->setText(text);
    plat::Ref<plat::Group> line = feedback_->group;
    if (plat::Group* g = line.get()) {
        // An earlier fade still running would keep pulling the alpha down, so it is cancelled
        // before the line is made opaque again.
        e->transitions().cancelFor(g);
        g->alpha = 1;
        e->transitions().to(line, plat::Tween{.time = kFeedbackFadeMs, .alpha = 0.0});
    }
}

void CodeEntry::offerReset() {
    trace("reset code entered");
    showFeedback("reset");
    if (plat::Engine* e = plat::engine())
        e->native().showAlert(
            plat::AlertRequest{.title = RESET_TITLE, .message = RESET_MESSAGE, .buttons = {"Yes", "No"},
                               .onComplete = onResetAnswer});
}

void CodeEntry::close() {
    // A second back key during the fade out would hide whatever lies below.
    if (closing_) return;
    closing_ = true;
    // Has to come before hideOverlay: cancelling afterwards would also stop the animation that the
    // hide starts.
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    if (storyboard) storyboard->hideOverlay({.effect = "fade", .time = 200});
}

void CodeEntry::onFrame() {
    // Frames do not count while the app is inactive; without a PAU each frame counts.
    if (PAU && !PAU->isAppActive) return;
    ++frameCount_;
}

void CodeEntry::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
