/*
 * Creates the group and the tinted texts of layered lettering through the running engine. Without
 * an engine both functions return empty references, so callers test them before use.
 */
#include "core/TextParts.h"

#include "platform/Engine.h"

namespace textparts {

plat::Ref<plat::Group> newAnchoredGroup(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    auto group = e->display().newGroup(parent);
    // Makes the group's own anchor count against its children's bounds; ShadowText relies on this
    // when it sets anchorX to 1 to pin the right edge.
    if (auto* g = group.get()) g->anchorChildren = true;
    return group;
}

plat::Ref<plat::Text> newPart(plat::Group& group, double dx, double dy, const std::string& text,
                              const std::string& fontName, double fontSize, plat::TextAlign align,
                              plat::Color color) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    plat::TextOptions o;
    o.text = text;
    o.x = dx;
    o.y = dy;
    o.font = fontName;
    o.fontSize = fontSize;
    o.align = align;
    auto t = e->display().newText(group, o);
    if (auto* p = t.get()) p->fill = color;
    return t;
}

}  // namespace textparts
