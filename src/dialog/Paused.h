#pragma once
// dialog.Paused: the modal pause overlay above the play scene. Resume, the
// music and sound switches, and three ways out: the same board again, the
// board list and the title screen, each possibly through an interstitial.
#include <memory>
#include <string>

#include "core/AdDecision.h"
#include "core/Button.h"
#include "core/Scene.h"
#include "dialog/DialogPanel.h"
#include "platform/DisplayObject.h"

class Paused : public Scene {
public:
    Paused() : Scene("PAU.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    // The back key does not close the pause overlay.
    bool onBackKeyPress() override { return true; }

    // The buttons' actions.
    void onPlayPress();
    void onMusicPress();
    void onSoundPress();
    void onRedoPress();
    void onListPress();
    void onHomePress();

    const AdDecision& adDecision() const { return ad_; }
    // The buttons by their frame name ("play128", "music64", ...); empty
    // for another name or once the overlay is destroyed.
    plat::Ref<Button> button(const std::string& frame) const;
    const DialogPanel* panel() const { return panel_.get(); }

    static constexpr const char* NAME = "dialog.Paused";
    static constexpr double PANEL_HEIGHT = 256;
    static constexpr double GROUP_ALPHA = 0.95;
    static constexpr double UNFOLD_MS = 100;
    static constexpr double DIM_MS = 200;
    static constexpr double RESUME_MS = 200;  // "fade" back to play
    static constexpr double LEAVE_MS = 200;   // "fadeOver" to the target
    static constexpr double ON_ALPHA = 1, OFF_ALPHA = 0.4;

private:
    struct Buttons {
        plat::Ref<Button> play, music, sound, redo, list, home;
    };

    void createTitle(plat::Group& parent);
    void createButtons(plat::Group& parent);
    plat::Ref<Button> makeButton(plat::Group& parent, const char* frame, double x, double screenY,
                                 void (Paused::*action)());
    void showSettings() const;
    void leaveFor(const char* target);
    static void trace(const char* message);

    AdDecision ad_;
    std::unique_ptr<DialogPanel> panel_;
    plat::Ref<plat::Text> title_;
    Buttons buttons_;
    bool leaving_ = false;  // a way out has been taken
};
