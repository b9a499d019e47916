/*
 * Builds a line of text from two copies of one string inside a group and keeps them in step. A
 * change of string goes to both copies, and removal takes the group off the display before the
 * three references are dropped.
 */
#include "core/ShadowText.h"
#include "core/TextOutline.h"

#include "core/TextParts.h"

ShadowText::ShadowText(plat::Group& parent, double x, double y, const std::string& text,
                       const std::string& fontName, double fontSize, plat::TextAlign align, plat::Color color,
                       plat::Color shadowColor) {
    group = textparts::newAnchoredGroup(parent);
    auto* g = group.get();
    // Without a group there is nothing to fill: both text references stay empty, and setText and
    // destroy then do nothing.
    if (!g) return;
    shad = textparts::newPart(*g, -1, 1, text, fontName, fontSize, align, shadowColor);
    fore = textparts::newPart(*g, 1, -1, text, fontName, fontSize, align, color);
    textoutline::apply(fore.get());
    if (align == plat::TextAlign::Right) {
        g->anchorX = 1;
        if (auto* t = shad.get()) t->anchorX = 1;
        if (auto* t = fore.get()) t->anchorX = 1;
    }
    g->x = x;
    g->y = y;
}

void ShadowText::setText(const std::string& text) {
    if (auto* t = shad.get()) t->setText(text);
    if (auto* t = fore.get()) t->setText(text);
}

void ShadowText::destroy() {
    if (auto* g = group.get()) g->removeSelf();
    shad.reset();
    fore.reset();
    group.reset();
}
