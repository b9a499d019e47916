#pragma once
// The frame both play overlays share: a band of the tinted background across
// the whole width, centred on the screen, with a bar along its top and
// bottom edges and the screen dimmed above and below it. The band unfolds
// upward from its bottom edge when the overlay arrives and folds back down
// to it when the overlay leaves.
//
// Everything on the band goes into `panel`, whose origin lies on the left
// edge of the screen at the screen's vertical centre: children take screen
// x and y relative to the centre (panelY converts).
#include "core/Screen.h"
#include "platform/DisplayObject.h"

class DialogPanel {
public:
    static constexpr double PANEL_ALPHA = 0.9;
    static constexpr double DIM_ALPHA = 0.5;
    static constexpr double BAR_HEIGHT = 16;
    static constexpr double FLAT_SCALE = 0.01;  // the folded band's vertical scale

    // Builds the dimming, the band and its bars in a new group inside
    // `parent`, drawn at `alpha`.
    DialogPanel(plat::Group& parent, double panelHeight, double alpha = 1);
    ~DialogPanel() = default;
    DialogPanel(const DialogPanel&) = delete;
    DialogPanel& operator=(const DialogPanel&) = delete;

    // The band grows from a flat line on its bottom edge to its place.
    void unfold(double ms) const;
    // The two dimming rectangles fade in from transparent.
    void fadeInDimming(double ms) const;
    // The band shrinks back to a flat line on its bottom edge, bouncing.
    void fold(double ms) const;
    // Removes everything the panel made; a second call does nothing.
    void destroy();

    // y inside `panel` of a screen y.
    double panelY(double screenY) const { return screenY - area.centerY; }
    double top() const { return area.centerY - height / 2; }
    double bottom() const { return area.centerY + height / 2; }

    ScreenArea area;
    double height;
    plat::Ref<plat::Group> root;   // everything, dimming included
    plat::Ref<plat::Group> panel;  // the band and what lies on it
    plat::Ref<plat::Rect> dimTop, dimBottom;
    plat::Ref<plat::Image> background, topBar, bottomBar;

private:
    void makeDimming(plat::Group& parent);
    void makeBand(plat::Group& parent);
    plat::Ref<plat::Image> makeBar(plat::Group& parent, const char* frame, double y) const;
    double foldedY() const;
};
