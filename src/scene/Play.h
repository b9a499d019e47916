#pragma once
// scene.Play: hosts one game. It hands its view to the game controller,
// drives it every frame unless play is paused, owns the pause button, and
// pauses (pause button, back key) and resumes (the pause overlay's resume
// button) play.
#include "core/Button.h"
#include "game/GameScene.h"
#include "platform/DisplayObject.h"

class Play : public GameScene {
public:
    Play() : GameScene("PLA.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    void overlayEnded(const SceneEvent& event) override;
    // Pauses play when it is not paused already; always handled.
    bool onBackKeyPress() override;

    // Saves the user data, pauses play (and every audio channel when
    // withAudio), suspends the game, hides the pause button and shows the
    // pause overlay.
    void pauseLocally(bool withAudio = false);
    // Play goes on: audio resumed, the game's clock running, the pause
    // button back in view.
    void resumeLocally();
    // Slides an enabled pause button out of sight above the screen and
    // disables it at once; a disabled one is left alone.
    void hidePauseButton() override;
    // Slides the pause button into view below the top of the safe area and
    // enables it at once.
    void showPauseButton() override;

    const plat::Ref<Button>& pauseButton() const { return pauseButton_; }

    static constexpr const char* NAME = "scene.Play";
    static constexpr const char* PAUSE_OVERLAY = "dialog.Paused";
    static constexpr double PAUSE_BUTTON_X = 40;
    static constexpr double PAUSE_BUTTON_SHOWN_Y = 40;    // below the top of the safe area
    static constexpr double PAUSE_BUTTON_HIDDEN_Y = -100;  // relative to the top of the screen
    static constexpr double PAUSE_BUTTON_ALPHA = 0.6;
    static constexpr double PAUSE_SLIDE_MS = 200;

private:
    void createGame(const SceneEvent& event);
    void createPauseButton(plat::Group& parent);
    void createTouchCatcher(plat::Group& parent);
    void slidePauseButton(double y);
    void onFrame(const plat::FrameEvent& event);
    void stopHandlers();
    static void trace(const char* message);

    plat::Ref<Button> pauseButton_;
    plat::Ref<plat::Rect> touchCatcher_;  // the screen-wide touch handler's surface
    plat::ListenerId frameListener_ = 0;
    plat::TransitionId pauseSlide_ = 0;
    bool entered_ = false;  // between enterScene and exitScene
};
