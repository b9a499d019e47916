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

// The backing lies inside the moulding, under the field's rounded corners.
constexpr double kBackingInset = 6;
constexpr plat::Color kDayField{96 / 255.f, 61 / 255.f, 34 / 255.f, 1};
constexpr plat::Color kNightField{51 / 255.f, 41 / 255.f, 35 / 255.f, 1};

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
                                const PanelOptions& options) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    plat::Display& display = e->display();
    plat::Ref<plat::Group> box = display.newGroup(parent);
    plat::Group* g = box.get();
    if (!g) return {};
    g->x = x;
    g->y = y;
    if (options.backed)
        if (plat::Rect* r = display.newRect(*g, 0, 0, w - 2 * kBackingInset, h - 2 * kBackingInset).get())
            r->fill = night() ? kNightField : kDayField;
    plat::NineSlice look = panel();
    look.inset *= options.mouldingScale;
    if (plat::newNineSlice(display, *g, look, 0, 0, w, h)) return box;
    // Without its picture the box is still drawn, plain and dark.
    if (plat::Rect* r = display.newRect(*g, 0, 0, w, h).get()) r->fill = {0.2f, 0.2f, 0.2f, 1};
    return box;
}

}  // namespace panellook
