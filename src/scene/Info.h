/*
 * Declares the information scene and keeps hold of what it puts on screen: the controls, the label
 * texts, the background and the spinner. The private part divides into methods that create rows,
 * labels and buttons inside a parent group, and actions that change scene, open a link or answer a
 * press. A frame listener id and a frame counter complete the state.
 */
#pragma once
// scene.Info: the information screen. Statistics and scoring help, the
// store page for rating, the other games, the contact links, and the
// version line, which opens the developer keypad after five presses in a
// row.
#include <memory>
#include <vector>

#include "core/Button.h"
#include "core/Scene.h"
#include "game/Spinner.h"

class Info : public Scene {
public:
    static constexpr const char* NAME = "scene.Info";
    static constexpr int CODE_PRESSES = 5;
    static constexpr const char* MUSIC_CREDIT = "Music: \"Meadow Pegs\" by Zadudivo - zadudivo.example";

    Info() : Scene("NFO.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    // Nothing here needs a refresh when an overlay closes, unlike Options, which shows its
    // settings again at that point.
    void overlayEnded(const SceneEvent&) override {}
    bool onBackKeyPress() override;

    int codeButtonPressCount() const { return codeButtonPressCount_; }
    int frameCount() const { return frameCount_; }

    // The controls, for tests and screenshots.
    struct Controls {
        plat::Ref<Button> stats, scoring, rate, moreGames, facebook, email, twitter, version, back;
    };
    // Returned by reference, so a caller sees later changes and must not keep it beyond the life
    // of the scene.
    const Controls& controls() const { return controls_; }

private:
    struct Rows {
        double first, step;
    };
    Rows rows() const;
    void createRows(plat::Group& parent, double top);
    void createLinkRows(plat::Group& parent, double y, double step);
    void createFooter(plat::Group& parent, double y);
    plat::Ref<plat::Text> newLabel(plat::Group& parent, const std::string& text, double size, double x, double y,
                                   double alpha);
    plat::Ref<Button> newButton(plat::Group& parent, const char* frame, double x, double y,
                                std::function<void()> action);

    void go(const char* scene, const char* effect);
    void rate();
    void email();
    void openLink(const std::string& url);
    void pressVersion();
    void onFrame();
    void stopFrames();

    int frameCount_ = 0;
    // Held in the object, so a newly constructed scene starts counting from zero.
    int codeButtonPressCount_ = 0;
    plat::Ref<plat::DisplayObject> background_;
    std::unique_ptr<Spinner> spinner_;
    Controls controls_;
    std::vector<plat::Ref<plat::Text>> texts_;
    plat::ListenerId frameListener_ = 0;
};
