/*
 * Builds the pause panel and turns its button presses into changed settings or a way out.
 * createScene() settles the ad decision first, then makes the panel, the title and the buttons,
 * and showSettings() sets the switches' alpha from the user record. The two switches change that
 * record and stay on the overlay, while the other four buttons leave it. The ways out share
 * leaving_, so the first one taken wins.
 */
#include "dialog/Paused.h"

#include "core/AudioManager.h"
#include "core/GameUI.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

namespace {

// Offsets from the centre of the panel.
constexpr double kTitleY = -80, kTitleSize = 36;
constexpr double kResumeY = 12;
// Each pair stands half a gap either side of its column: music 195 and sound 125 left of the
// centre line, list 125 and home 195 right of it.
constexpr double kColumnX = 160;    // the side columns, left and right of the centre line
constexpr double kPairGap = 70;     // music and sound, list and home
constexpr double kPairY = 40;
constexpr double kRedoY = -30;

}  // namespace

void Paused::trace(const char* message) {
    if (UTL) UTL->trace("POZ", message);
}

// ---- scene events ----

void Paused::createScene(const SceneEvent&) {
    trace("createScene()");
    ad_ = AdDecision::decide("POZ.AD");
    // Without a view or an engine nothing is built: panel_ stays null and the button refs stay
    // empty, which destroyScene() has to cope with.
    if (!view || !plat::engine()) return;
    panel_ = std::make_unique<DialogPanel>(*view, PANEL_HEIGHT, GROUP_ALPHA);
    if (plat::Group* p = panel_->panel.get()) {
        createTitle(*p);
        createButtons(*p);
    }
    // Has to follow createButtons(), as it works on the buttons' display objects.
    showSettings();
    panel_->unfold(UNFOLD_MS);
    panel_->fadeInDimming(DIM_MS);
}

void Paused::createTitle(plat::Group& parent) {
    title_ = GameUI::newUiText(parent, "PAUSED", panel_->area.centerX, kTitleY, kTitleSize, plat::TextAlign::Center);
}

void Paused::createButtons(plat::Group& parent) {
    const double cx = panel_->area.centerX;
    buttons_.play = makeButton(parent, "play128", cx, kResumeY, &Paused::onPlayPress);
    buttons_.music = makeButton(parent, "music64", cx - kColumnX - kPairGap / 2, kPairY, &Paused::onMusicPress);
    buttons_.sound = makeButton(parent, "sound64", cx - kColumnX + kPairGap / 2, kPairY, &Paused::onSoundPress);
    buttons_.redo = makeButton(parent, "redo64", cx + kColumnX, kRedoY, &Paused::onRedoPress);
    buttons_.list = makeButton(parent, "list64", cx + kColumnX - kPairGap / 2, kPairY, &Paused::onListPress);
    buttons_.home = makeButton(parent, "home64", cx + kColumnX + kPairGap / 2, kPairY, &Paused::onHomePress);
}

plat::Ref<Button> Paused::makeButton(plat::Group& parent, const char* frame, double x, double y,
                                     void (Paused::*action)()) {
    if (!GUI) return {};
    // The handler holds this scene's address, so the buttons have to be destroyed before the scene
    // object goes.
    return GUI->makeButton(parent, frame, x, y, [this, action](const plat::TouchEvent&) { (this->*action)(); });
}

void Paused::willEnterScene(const SceneEvent&) { trace("willEnterScene()"); }
void Paused::enterScene(const SceneEvent&) { trace("enterScene()"); }
void Paused::exitScene(const SceneEvent&) { trace("exitScene()"); }

void Paused::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    if (GUI) {
        for (const plat::Ref<Button>* b : {&buttons_.play, &buttons_.music, &buttons_.sound, &buttons_.redo,
                                           &buttons_.list, &buttons_.home})
            GUI->destroyButton(*b);
    }
    // Emptied so that button() and showSettings() find nothing from here on.
    buttons_ = {};
    if (plat::Text* t = title_.get()) t->removeSelf();
    title_.reset();
    if (panel_) panel_->destroy();
    panel_.reset();
}

plat::Ref<Button> Paused::button(const std::string& frame) const {
    if (frame == "play128") return buttons_.play;
    if (frame == "music64") return buttons_.music;
    if (frame == "sound64") return buttons_.sound;
    if (frame == "redo64") return buttons_.redo;
    if (frame == "list64") return buttons_.list;
    if (frame == "home64") return buttons_.home;
    return {};
}

// ---- the switches ----

// A switch shows its setting by alpha: 1 on, 0.4 off.
void Paused::showSettings() const {
    const UserRecord* u = userData();
    if (!u) return;
    auto show = [](const plat::Ref<Button>& b, bool on) {
        if (Button* button = b.get())
            if (plat::DisplayObject* o = button->object().get()) o->alpha = on ? ON_ALPHA : OFF_ALPHA;
    };
    show(buttons_.music, u->wantMusic);
    show(buttons_.sound, u->wantSound);
}

void Paused::onMusicPress() {
    UserRecord* u = userData();
    if (!u) return;
    u->wantMusic = !u->wantMusic;
    // Saved at each press, so the choice does not depend on how the overlay is left.
    USR->save();
    showSettings();
    if (AUD) AUD->reconfig();
}

void Paused::onSoundPress() {
    UserRecord* u = userData();
    if (!u) return;
    u->wantSound = !u->wantSound;
    USR->save();
    showSettings();
    if (AUD) {
        AUD->reconfig();
        // The click comes after reconfig(), once the audio manager has been told of the change,
        // and only when sound was just switched on.
        if (u->wantSound) AUD->playSound("click");
    }
}

// ---- ways out ----

void Paused::onPlayPress() {
    trace("onPlayPress");
    // Without a storyboard the flag stays clear, so a later press can still resume.
    if (leaving_ || !storyboard) return;
    leaving_ = true;
    storyboard->hideOverlay({.effect = "fade", .time = RESUME_MS, .params = {{"resume", true}}});
}

void Paused::onRedoPress() {
    trace("onRedoPress");
    leaveFor("scene.Redo");
}

void Paused::onListPress() {
    trace("onListPress");
    leaveFor("scene.Select");
}

void Paused::onHomePress() {
    trace("onHomePress");
    leaveFor("scene.Title");
}

// The play scene's exitScene records the unfinished game on the way out.
void Paused::leaveFor(const char* target) {
    if (leaving_) return;
    leaving_ = true;
    // Uses the decision taken in createScene(), which is why that is made before any button
    // exists.
    ad_.leaveFor(target, {.effect = "fadeOver", .time = LEAVE_MS});
}
