#pragma once
// scene.Options: the settings screen. Sound and music, how the starting hole
// is chosen, which aids are drawn during play, the tint of the wooden
// background (five presets and a custom colour picked in dialog.Palette),
// and the ways to the statistics and scoring help screens. Every button
// shows its state by alpha, and every change is saved at once.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Scene.h"
#include "core/UserRecord.h"
#include "core/Utility.h"
#include "game/Spinner.h"
#include "platform/Display.h"
#include "scene/TintSwatch.h"

class Options : public Scene {
public:
    static constexpr const char* NAME = "scene.Options";
    static constexpr double ON_ALPHA = 1, OFF_ALPHA = 0.4;
    static constexpr double SPINNER_ALPHA = 0.05;
    static constexpr int CUSTOM_TINT = 6;
    // Tints 1 to 5; the custom tint 6 is the player's own backgroundTint.
    static constexpr std::array<RGB, 5> TINT_PRESETS{{
        {1, 0.95, 0.85},
        {0.96, 0.85, 0.6},
        {1, 0.95, 0.6},
        {0.93, 0.98, 0.8},
        {0.9, 0.9, 0.92},
    }};

    Options() : Scene("OPT.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    void overlayEnded(const SceneEvent& event) override;
    bool onBackKeyPress() override;

    // Sets every button's alpha from the user data and shows the tint in
    // use on the custom swatch.
    void resyncDisplay();

    // The controls' actions.
    void onSoundPress();
    void onMusicPress();
    void onStartPress(const std::string& starthole);
    void onDisplayToggle(bool UserRecord::*field);
    void onSwatchPress(int index);
    void onStatsPress();
    void onScoringTouch();
    void onBackPress();
    void onPegSetPress();
    void onThemePress();
    const TintSwatch* themePlate() const { return themePlate_.get(); }
    plat::Ref<Button> pegSetButton() const { return pegSetButton_; }
    plat::Ref<plat::Image> pegImage() const { return pegImage_; }

    // What is on screen, for tests.
    plat::Ref<plat::DisplayObject> background() const { return bkgndImage_; }
    // The buttons by their UI sheet frame name ("sound64", "back64", ...);
    // empty for another name or once the screen is destroyed.
    plat::Ref<Button> button(const std::string& frame) const;
    // Swatch 1 to 6; nullptr otherwise.
    const TintSwatch* swatch(int index) const;
    plat::Ref<plat::Image> scoringImage() const { return scoringImage_; }
    plat::Ref<plat::Text> copyrightText() const { return copyright_; }
    const std::vector<plat::Ref<plat::Text>>& labels() const { return labels_; }
    // The small labels of the night plate and the peg plate.
    const std::vector<plat::Ref<plat::Text>>& plateLabels() const { return plateLabels_; }
    int frameCount() const { return frameCount_; }

private:
    struct NamedButton {
        const char* frame;
        plat::Ref<Button> button;
    };

    void createBackground(plat::Group& parent);
    double createTitle(plat::Group& parent);
    double createLabel(plat::Group& parent, const char* text, double rowY);
    double createSoundRow(plat::Group& parent, double y);
    double createStartRow(plat::Group& parent, double y);
    double createDisplayRow(plat::Group& parent, double y);
    double createTintRow(plat::Group& parent, double y);
    double createScoresRow(plat::Group& parent, double y);
    plat::Group& newRow(plat::Group& parent);
    void fitRows(double lastBottom);
    void createBackButton(plat::Group& parent);
    void createCopyright(plat::Group& parent);
    void createPegSetButton(plat::Group& parent);
    void createThemePlate(plat::Group& parent, const plat::Text* stainLabel);
    void addPlateLabel(plat::Group& parent, const char* text, double x, double y, double anchorX, double anchorY);
    void showPegSet(int pegSet);
    void onTintPicked();
    void addButton(plat::Group& parent, const char* frame, double x, double y, std::function<void()> action);
    double rowGap() const;
    // Cancels every running animation and asks for the next scene, once.
    bool leaveFor(const char* target, const char* effect);
    void stopFrames();
    void onFrame();

    plat::Ref<plat::DisplayObject> bkgndImage_;
    std::unique_ptr<Spinner> spinner_;
    plat::Ref<plat::Text> title_, copyright_;
    std::vector<plat::Ref<plat::Group>> rows_;
    std::vector<plat::Ref<plat::Text>> labels_, plateLabels_;
    std::vector<NamedButton> buttons_;
    std::vector<std::unique_ptr<TintSwatch>> swatches_;
    plat::Ref<plat::Image> scoringImage_;
    plat::Ref<Button> pegSetButton_;
    plat::Ref<plat::Image> pegImage_;
    int shownPegSet_ = 1;
    std::unique_ptr<TintSwatch> themePlate_;
    plat::ListenerId frameListener_ = 0;
    int frameCount_ = 0;
    bool leaving_ = false;
};
