/*
 * Builds a short-lived strip of text in the display's system layer and hands its removal to a
 * timer. Without an engine or a group it does nothing.
 */
#include "core/SaveNotice.h"

#include "platform/Engine.h"

namespace {
constexpr double kShowMs = 6000;
constexpr double kFontSize = 18, kPad = 8, kMargin = 10;

}  // namespace

void showSaveNotice(const std::string& text) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    plat::Display& display = e->display();
    const plat::ContentMetrics& m = display.metrics();
    plat::Ref<plat::Group> group = display.newGroup(display.systemLayer());
    plat::Group* g = group.get();
    if (!g) return;
    g->name = "save notice";
    // Where the safe area has no size, the content width from x 0 is used instead.
    const double width = m.safeWidth > 0 ? m.safeWidth : m.contentWidth;
    const double left = m.safeWidth > 0 ? m.safeX : 0;
    const double top = (m.safeHeight > 0 ? m.safeY : 0) + kMargin;
    plat::Ref<plat::Text> label = display.newText(*g, {.text = text,
                                                       .x = left + width / 2,
                                                       .y = 0,
                                                       .width = width - 2 * (kMargin + kPad),
                                                       .font = {},
                                                       .fontSize = kFontSize,
                                                       .align = plat::TextAlign::Center});
    // The strip's height follows the wrapped text: a label 40 high gives a strip of 56.
    const double h = (label ? label->height() : kFontSize) + 2 * kPad;
    plat::Ref<plat::Rect> strip = display.newRect(*g, left + width / 2, top + h / 2, width - 2 * kMargin, h);
    if (plat::Rect* r = strip.get()) {
        r->fill = {0.1f, 0.05f, 0.02f, 0.85f};
        // The strip is made after the label, so it must go behind it or it would cover the words.
        r->toBack();
    }
    if (plat::Text* t = label.get()) t->y = top + h / 2;
    // The group is looked up again when the timer fires, as it may be gone by then.
    e->timers().performWithDelay(kShowMs, [group] {
        if (plat::Group* g = group.get()) g->removeSelf();
    });
}
