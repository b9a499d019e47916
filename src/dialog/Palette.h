#pragma once
// dialog.Palette: the modal colour picker the options screen opens from its
// custom tint swatch. A hue-saturation field with a value strip below it;
// touching or dragging picks the tint, which the options screen's background
// and swatches show at once (the screen hears of it through the overlay's
// onChange). Touches only record the colour; the tint is applied at most once
// a frame.
#include <memory>
#include <string>

#include "core/Button.h"
#include "core/CacheManager.h"
#include "core/Scene.h"
#include "core/ShadowText.h"
#include "core/Utility.h"
#include "platform/Display.h"

class Palette : public Scene {
public:
    static constexpr const char* NAME = "dialog.Palette";
    static constexpr const char* TAG = "DLG.PALT";
    // The picking surface: the hue-saturation field above the value strip.
    static constexpr double SURFACE_WIDTH = 120, SURFACE_HEIGHT = 312, FIELD_HEIGHT = 280;
    static constexpr double SURFACE_ALPHA = 0.5;
    static constexpr double GROUP_ALPHA = 0.95;
    static constexpr double CLOSE_MS = 200;

    Palette() : Scene(TAG) {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    bool onBackKeyPress() override;

    // A point of the surface, from its top-left corner: the field sets hue
    // and saturation, the strip sets value. Values are kept in range.
    static HSV applyPoint(HSV hsv, double x, double y);

    // The touch handler of the picking surface.
    bool onSurfaceTouch(const plat::TouchEvent& event);
    void onClosePress();

    const HSV& currentHSV() const { return currentHSV_; }
    bool updatePending() const { return updateColorOnEnterFrame_; }
    int frameCount() const { return frameCount_; }
    plat::Ref<plat::Image> surface() const { return surface_; }
    plat::Ref<plat::Rect> darkener() const { return darkener_; }
    plat::Ref<plat::Image> thumbHS() const { return thumbHS_; }
    plat::Ref<plat::Image> thumbV() const { return thumbV_; }
    plat::Ref<Button> closeButton() const { return close_; }

private:
    void createFrame(plat::Group& parent);
    void createSurface(plat::Group& parent);
    plat::Ref<plat::Image> newSheetImage(plat::Group& parent, const char* frame);
    void placeMarkers();
    void onFrame();
    void applyColor();
    void close();
    void stopFrames();
    static void trace(const char* message);

    LoadedSheet sheet_;
    plat::Ref<plat::Group> group_;
    plat::Ref<plat::Rect> backdrop_;
    plat::Ref<plat::Group> panel_;
    std::unique_ptr<ShadowText> title_;
    plat::Ref<Button> close_;
    plat::Ref<plat::Image> surface_, thumbHS_, thumbV_;
    plat::Ref<plat::Rect> darkener_;
    HSV currentHSV_{0, 0, 1};
    RGB currentRGB_{1, 1, 1};
    bool updateColorOnEnterFrame_ = false;
    int frameCount_ = 0;
    plat::ListenerId frameListener_ = 0;
    bool closing_ = false;
};
