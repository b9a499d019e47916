#pragma once
// The framed wooden box that the palette dialog, the keypad, the alerts and
// the back-key hint are drawn in: light walnut by day, the dark theme's
// darker wood at night, with cream lettering.
#include "platform/Display.h"
#include "platform/Native.h"

namespace panellook {

// The lettering on a panel.
inline constexpr plat::Color CREAM{255 / 255.f, 246 / 255.f, 228 / 255.f, 1};

// The key of the keypad, a round wooden plate 50 across.
inline constexpr const char* KEY_IMAGE = "images/key.png";

// The box's picture for the theme in use.
plat::NineSlice panel();
// An alert's button plate.
plat::NineSlice button();
// How the alerts are drawn, for the theme in use.
plat::AlertLook alertLook();

struct PanelOptions {
    double mouldingScale = 1;  // a narrow strip takes a thinner moulding (< 1)
    // A backing of the field's colour under the picture: a box that sits in
    // a translucent group stays as solid as two stacked boxes would.
    bool backed = false;
};

// The box, w x h, centred on (x, y) in `parent`; a plain dark box when its
// picture is missing.
plat::Ref<plat::Group> newPanel(plat::Group& parent, double x, double y, double w, double h,
                                const PanelOptions& options = {});

}  // namespace panellook
