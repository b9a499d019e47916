#pragma once
// A line of text with a drop shadow: the face lies 2 units right of and 2
// units above its shadow. The group is positioned by its texts' bounds
// (centred), or by their right edge for right-aligned text, so a right-
// aligned text keeps its right end in place when its string changes.
#include <string>

#include "platform/Display.h"

class ShadowText {
public:
    ShadowText(plat::Group& parent, double x, double y, const std::string& text, const std::string& fontName,
               double fontSize, plat::TextAlign align, plat::Color color, plat::Color shadowColor);
    ~ShadowText() = default;
    ShadowText(const ShadowText&) = delete;
    ShadowText& operator=(const ShadowText&) = delete;

    void setText(const std::string& text);
    // Removes both texts and the group; a second call does nothing.
    void destroy();

    plat::Ref<plat::Group> group;
    plat::Ref<plat::Text> shad, fore;
};
