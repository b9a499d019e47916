#pragma once
// The outline that keeps a text legible on the wood: a dark one under light
// lettering, a light one under dark lettering.
#include "platform/DisplayObject.h"

namespace textoutline {

// Outline width in content units.
constexpr double WIDTH = 2.5;

// Gives the text the outline its colour calls for; nothing for none.
void apply(plat::Text* text);

}  // namespace textoutline
