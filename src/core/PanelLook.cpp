#include "core/PanelLook.h"

#include "core/GameUI.h"
#include "core/UserData.h"
#include "platform/Engine.h"

namespace panellook {
namespace {

// The pictures are drawn at twice the size they are shown; their corners
// hold the moulding (5 units) and its rounding.
constexpr double kPanelSourceInset = 32, kPanelInset = 16;
constexpr double kButtonSourceInset = 12, kButtonInset = 12;

bool night() { return USR && USR->data && USR->data->darkTheme; }

}  // namespace

plat::NineSlice panel() {
    return {night() ? "images/panel_night.png" : "images/panel.png", kPanelSourceInset, kPanelInset};
}

plat::NineSlice button() { return {"images/panelbutton.png", kButtonSourceInset, kButtonInset}; }

plat::AlertLook alertLook() {
    plat::AlertLook look;
    look.panel = panel();
    look.button = button();
    look.font = GameUI::uiFontName;
    look.title = look.message = look.label = CREAM;
    return look;
}

plat::Ref<plat::Group> newPanel(plat::Group& parent, double x, double y, double w, double h,
                                double mouldingScale) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    plat::Display& display = e->display();
    plat::NineSlice look = panel();
    look.inset *= mouldingScale;
    if (plat::Ref<plat::Group> box = plat::newNineSlice(display, parent, look, x, y, w, h)) return box;
    // Without its picture the box is still drawn, plain and dark.
    plat::Ref<plat::Group> box = display.newGroup(parent);
    if (plat::Group* g = box.get()) {
        g->x = x;
        g->y = y;
        if (plat::Rect* r = display.newRect(*g, 0, 0, w, h).get()) r->fill = {0.2f, 0.2f, 0.2f, 1};
    }
    return box;
}

}  // namespace panellook
