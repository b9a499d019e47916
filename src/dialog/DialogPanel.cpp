/*
 * Builds a dialog band as wide as the screen area, with dark strips above and below it, and
 * animates its opening and closing. The constructor hangs everything under root, so alpha and
 * removal act on the whole. unfold and fold move the panel group between its full pose and a flat
 * one, while fadeInDimming treats only the strips.
 */
#include "dialog/DialogPanel.h"

#include "core/CacheManager.h"
#include "core/MeasuredScreen.h"
#include "core/TintedBackground.h"
#include "platform/Engine.h"

DialogPanel::DialogPanel(plat::Group& parent, double panelHeight, double alpha)
        : area(measuredScreenArea()), height(panelHeight) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    root = e->display().newGroup(parent);
    root->alpha = alpha;
    makeDimming(*root);
    makeBand(*root);
}

void DialogPanel::makeDimming(plat::Group& parent) {
    plat::Display& d = plat::engine()->display();
    const double above = top() - area.minY, below = area.maxY - bottom();
    // Rectangles are placed by their centre: with minY 0 and top() 100, this strip gets centre 50
    // and height 100, ending where the band starts.
    dimTop = d.newRect(parent, area.centerX, area.minY + above / 2, area.width, above);
    dimBottom = d.newRect(parent, area.centerX, bottom() + below / 2, area.width, below);
    for (plat::Rect* r : {dimTop.get(), dimBottom.get()}) {
        r->fill = {0, 0, 0, 1};
        r->alpha = DIM_ALPHA;
    }
}

void DialogPanel::makeBand(plat::Group& parent) {
    plat::Display& d = plat::engine()->display();
    panel = d.newGroup(parent);
    // Children use y relative to this centre line, so scaling the group folds the band about its
    // middle.
    panel->y = area.centerY;
    panel->name = "dialog panel";
    background = newTintedPicture(d, *panel, areaAround(area.centerX, 0, area.width, height));
    if (plat::Image* bg = background.get()) bg->alpha = PANEL_ALPHA;
    topBar = makeBar(*panel, "dialogtop", -height / 2);
    bottomBar = makeBar(*panel, "dialogbot", height / 2);
}

plat::Ref<plat::Image> DialogPanel::makeBar(plat::Group& parent, const char* frame, double y) const {
    if (!CSH || !CSH->uiSheet) return {};
    auto index = CSH->uiSheetInfo.getFrameIndex(frame);
    if (!index) return {};
    auto bar = plat::engine()->display().newImageRect(parent, CSH->uiSheet, *index, area.width, BAR_HEIGHT);
    if (plat::Image* b = bar.get()) b->x = area.centerX, b->y = y;
    return bar;
}

// Scaled about the centre and moved down by the height it lost, the band
// keeps its bottom edge in place.
double DialogPanel::foldedY() const { return area.centerY + (1 - FLAT_SCALE) * height / 2; }

void DialogPanel::unfold(double ms) const {
    plat::Engine* e = plat::engine();
    if (!e || !panel) return;
    // The folded pose is the start and the present one the end, so the band must be at full size
    // here. With height 200 and a scale of 0.1, it would start 90 below the centre.
    e->transitions().from(panel, {.time = ms, .easing = plat::Easing::OutQuad, .y = foldedY(), .yScale = FLAT_SCALE});
}

void DialogPanel::fadeInDimming(double ms) const {
    plat::Engine* e = plat::engine();
    if (!e) return;
    for (const plat::Ref<plat::Rect>& r : {dimTop, dimBottom})
        e->transitions().from(r, {.time = ms, .easing = plat::Easing::InQuad, .alpha = 0.0});
}

void DialogPanel::fold(double ms) const {
    plat::Engine* e = plat::engine();
    if (!e || !panel) return;
    e->transitions().to(panel, {.time = ms, .easing = plat::Easing::OutBounce, .y = foldedY(), .yScale = FLAT_SCALE});
}

void DialogPanel::destroy() {
    // Emptying panel as well makes later fold and unfold calls return at once.
    if (plat::Group* g = root.get()) g->removeSelf();
    root.reset();
    panel.reset();
    dimTop.reset();
    dimBottom.reset();
    background.reset();
    topBar.reset();
    bottomBar.reset();
}
