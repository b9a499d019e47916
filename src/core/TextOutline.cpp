/*
 * Chooses a halo from the fill the text has at the time of the call, so a later change of colour
 * needs another call.
 */
#include "core/TextOutline.h"

namespace textoutline {

namespace {
const plat::Color kDark{0.09f, 0.05f, 0.02f, 0.92f};   // near-black walnut
const plat::Color kLight{1.0f, 0.96f, 0.86f, 0.92f};   // cream
}  // namespace

void apply(plat::Text* text) {
    if (!text) return;
    const plat::Color& c = text->fill;
    // The weights add up to 1: white gives 1, pure green 0.7152 and pure red 0.2126, so green gets
    // the dark halo and red the light one.
    const double brightness = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
    text->setHalo(brightness >= 0.5 ? kDark : kLight, WIDTH);
}

}  // namespace textoutline
