/*
 * Declares a scene whose banners hang in one scroll group, with the state a drag needs kept
 * between touch events: the lower and upper limits and an optional starting y. The scene overrides
 * take it from creation to destruction, while a frame listener id and a counter serve the
 * per-frame work. The public accessors only read.
 */
#pragma once
// scene.MoreGames: every banner of the promo table in a column the player
// drags up and down; a tap on a banner opens that game's store page.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Scene.h"
#include "game/Spinner.h"
#include "promo/AdSpec.h"

class MoreGames : public Scene {
public:
    static constexpr const char* NAME = "scene.MoreGames";
    static constexpr const char* DEFAULT_BACK = "scene.Info";
    static constexpr const char* TITLE = "TRY THESE GAMES TOO!";

    // Banner size and spacing of centres, by device.
    struct Geometry {
        double bannerW, bannerH, spacing;
    };
    // Static, so the layout for an aspect can be had without building a scene.
    static Geometry geometryFor(double pixelAspect);

    MoreGames() : Scene("MOG.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    bool onBackKeyPress() override;

    int frameCount() const { return frameCount_; }
    // Returns the member itself, not a copy: the reference is valid only while the scene object
    // lives.
    const plat::Ref<plat::Group>& scrollGroup() const { return scrollGroup_; }
    const std::vector<plat::Ref<plat::Image>>& banners() const { return banners_; }
    double minScrollY() const { return minY_; }
    const plat::Ref<Button>& backButton() const { return back_; }

private:
    void createScrollGroup(plat::Group& parent, const std::vector<AdSpec>& specs);
    void createUi(plat::Group& parent);
    void computeLimits();
    bool drag(const plat::TouchEvent& event);
    void leave(const std::string& scene);
    void onFrame();
    void stopFrames();

    std::string backSceneName_ = DEFAULT_BACK;
    int frameCount_ = 0;
    plat::Ref<plat::DisplayObject> background_;
    std::unique_ptr<Spinner> spinner_;
    plat::Ref<plat::Group> scrollGroup_, uiGroup_;
    plat::Ref<plat::Text> title_;
    std::vector<plat::Ref<plat::Image>> banners_;
    plat::Ref<plat::Rect> dragSurface_;
    plat::Ref<Button> back_;
    double minY_ = 0, maxY_ = 0;
    // Empty means no start is recorded; a plain 0 could not say that, being a possible y itself.
    std::optional<double> dragStartY_;
    // Starts at 0, which Options and Play treat as no listener.
    plat::ListenerId frameListener_ = 0;
};
