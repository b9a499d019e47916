/*
 * Builds three text parts inside one anchored group, so placing the group places all of them,
 * while setText and destroy reach each part through its stored reference.
 */
#include "core/EmbossedText.h"

#include "core/TextParts.h"

EmbossedText::EmbossedText(plat::Group& parent, double x, double y, const std::string& text,
                           const std::string& fontName, double fontSize, plat::TextAlign align, plat::Color color,
                           plat::Color shadowColor, plat::Color highlightColor) {
    group = textparts::newAnchoredGroup(parent);
    auto* g = group.get();
    // Without a group the references stay empty, and setText and destroy then do nothing.
    if (!g) return;
    shad = textparts::newPart(*g, -2, 2, text, fontName, fontSize, align, shadowColor);
    lite = textparts::newPart(*g, 2, -2, text, fontName, fontSize, align, highlightColor);
    // Made last, at no offset, so the face lies over both shifted copies.
    fore = textparts::newPart(*g, 0, 0, text, fontName, fontSize, align, color);
    g->x = x;
    g->y = y;
}

void EmbossedText::setText(const std::string& text) {
    for (auto* part : {&shad, &lite, &fore}) {
        if (auto* t = part->get()) t->setText(text);
    }
}

void EmbossedText::destroy() {
    if (auto* g = group.get()) g->removeSelf();
    shad.reset();
    lite.reset();
    fore.reset();
    group.reset();
}
