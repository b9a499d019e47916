#pragma once
// The pieces shared by the shadowed and embossed texts.
#include <string>

#include "platform/Display.h"

namespace textparts {

// A group positioned by its children's bounds, centred unless re-anchored.
plat::Ref<plat::Group> newAnchoredGroup(plat::Group& parent);
// One text of the stack, at (dx, dy) within the group, tinted.
plat::Ref<plat::Text> newPart(plat::Group& group, double dx, double dy, const std::string& text,
                              const std::string& fontName, double fontSize, plat::TextAlign align,
                              plat::Color color);

}  // namespace textparts
