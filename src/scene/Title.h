#pragma once
// scene.Title: the home screen. The tinted background, the turning backdrop,
// the title artwork, the glowing play button that leads to the board list
// and the gear button that leads to the options, with their entrance and
// exit animations. The back key asks for a second press before the
// application closes.
#include <functional>
#include <memory>

#include "core/BackKeyWidget.h"
#include "core/Button.h"
#include "core/ShadowText.h"
#include "core/Scene.h"
#include "game/Spinner.h"
#include "scene/PlayButton.h"

class Title : public Scene {
public:
    static constexpr const char* NAME = "scene.Title";
    static constexpr double PLAY_Y_FRACTION = 0.55;   // of the screen height
    static constexpr double GEAR_X = 40, GEAR_BOTTOM_GAP = 40;
    static constexpr double GEAR_ALPHA = 0.8;
    static constexpr double LEAVE_MS = 200;
    // The continue button, offered while a game in progress is on file.
    static constexpr const char* CONTINUE_TEXT = "CONTINUE";
    static constexpr double CONTINUE_BELOW_PLAY = 120;  // below the play button's centre
    static constexpr double CONTINUE_SIZE = 36;

    // What the title shows over itself while it is entered: start-up hands
    // in the review prompt. Started in the title's view as the title is
    // built; the function it gives back stops it and removes it.
    using Prompt = std::function<std::function<void()>(plat::Group& view)>;

    explicit Title(Prompt prompt = {}) : Scene("TTL.scene"), prompt_(std::move(prompt)) {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    void overlayEnded(const SceneEvent&) override {}
    bool onBackKeyPress() override;

    // The title image folds across and fades out.
    void transitionOut();

    int frameCount() const { return frameCount_; }
    const BackKeyWidget& backKeyWidget() const { return backKey_; }
    const plat::Ref<plat::Image>& titleImage() const { return titleImage_; }
    const PlayButton* playButton() const { return playButton_.get(); }
    const plat::Ref<Button>& configButton() const { return configButton_; }
    // Empty when no game in progress could be continued.
    const plat::Ref<Button>& continueButton() const { return continueButton_; }
    const Spinner* spinner() const { return spinner_.get(); }

private:
    void createTitleImage(plat::Group& parent);
    void createButtons(plat::Group& parent);
    void createContinueButton(plat::Group& parent);
    void startEntrance();
    void placeForEntrance();
    void updateActors();
    void onFrame();
    void stopFrames();
    // The two ways out: every animation stops, the title folds away, then
    // the next scene is asked for.
    void leaveFor(const char* sceneName, const char* effect, nlohmann::json params = nlohmann::json::object());

    int frameCount_ = 0;
    plat::Ref<plat::DisplayObject> bkgndImage_;
    std::unique_ptr<Spinner> spinner_;
    plat::Ref<plat::Image> titleImage_;
    std::unique_ptr<PlayButton> playButton_;
    plat::Ref<Button> configButton_;
    std::unique_ptr<ShadowText> continueText_;
    plat::Ref<Button> continueButton_;
    plat::ListenerId frameListener_ = 0;
    plat::TransitionId outTransition_ = 0;  // the latest fold of transitionOut
    double outXScale_ = 1;                  // where that fold is heading
    BackKeyWidget backKey_;
    Prompt prompt_;
    std::function<void()> stopPrompt_;  // while the title is entered
};
