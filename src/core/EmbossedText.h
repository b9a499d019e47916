#pragma once
// A line of text drawn three times: a shadow below left, a highlight above
// right and the face on top.
#include <string>

#include "platform/Display.h"

class EmbossedText {
public:
    EmbossedText(plat::Group& parent, double x, double y, const std::string& text, const std::string& fontName,
                 double fontSize, plat::TextAlign align, plat::Color color, plat::Color shadowColor,
                 plat::Color highlightColor);
    EmbossedText(const EmbossedText&) = delete;
    EmbossedText& operator=(const EmbossedText&) = delete;

    void setText(const std::string& text);
    // Removes the three texts and the group; a second call does nothing.
    void destroy();

    plat::Ref<plat::Group> group;
    plat::Ref<plat::Text> shad, lite, fore;
};
