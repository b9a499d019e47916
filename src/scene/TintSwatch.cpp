/*
 * Builds a pressable colour square out of display objects and keeps them in refs. The constructor
 * creates the group, fills the square and hands the group to the button; setName puts a label
 * beside the group, in the group's parent, and destroy takes it all down. Without an engine or a
 * GUI the refs stay empty, so the later methods check each one before using it.
 */
#include "scene/TintSwatch.h"

#include <cctype>

#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "platform/Engine.h"

TintSwatch::TintSwatch(plat::Group& parent, int idx, const RGB& tint, const char* frameName, double x, double y,
                       std::function<void(int)> onPress)
    : index(idx), rgb(tint) {
    plat::Engine* e = plat::engine();
    if (!e || !GUI) return;
    plat::Display& display = e->display();
    group = display.newGroup(parent);
    plat::Group* g = group.get();
    if (!g) return;
    rect = display.newRect(*g, 0, 0, RECT_SIZE, RECT_SIZE);
    if (CSH && CSH->uiSheet) {
        if (auto frameIndex = CSH->uiSheetInfo.getFrameIndex(frameName))
            frame = display.newImageRect(*g, CSH->uiSheet, *frameIndex, FRAME_SIZE, FRAME_SIZE);
    }
    showTint(rgb);
    button = GUI->makeButtonFromObject(&parent, group, x, y,
                                       [idx, onPress = std::move(onPress)](const plat::TouchEvent&) {
                                           // The handler owns copies of the index and the
                                           // callback, so a press reads nothing from the swatch
                                           // itself.
                                           if (onPress) onPress(idx);
                                       });
}

// A red tint of 0.5 gives 144 / 255 * 0.5, about 0.28; alpha is fixed at 1.
plat::Color TintSwatch::swatchColor(const RGB& tint) {
    return {static_cast<float>(BACKGROUND_MEAN[0] * tint[0]), static_cast<float>(BACKGROUND_MEAN[1] * tint[1]),
            static_cast<float>(BACKGROUND_MEAN[2] * tint[2]), 1};
}

void TintSwatch::showTint(const RGB& tint) {
    if (plat::Rect* r = rect.get()) r->fill = swatchColor(tint);
}

// The name stands over the swatch but outside its group, so it keeps full
// strength while an unchosen swatch is dimmed; it grows with the press.
void TintSwatch::setName(const std::string& text, double size) {
    plat::Group* g = group.get();
    plat::Group* parent = g ? g->parent() : nullptr;
    if (!parent) return;
    if (plat::Text* old = name.get()) old->removeSelf();
    std::string upper = text;
    // toupper is undefined for negative values, so each byte goes through unsigned char first.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    name = GameUI::newUiText(*parent, upper, g->x, g->y, size, plat::TextAlign::Center);
    if (Button* b = button.get()) b->child = name;
}

void TintSwatch::destroy() {
    if (plat::Rect* r = rect.get()) r->removeSelf();
    if (plat::Image* f = frame.get()) f->removeSelf();
    // The name hangs in the group's parent, so removing the group would leave it on the screen.
    if (plat::Text* t = name.get()) t->removeSelf();
    if (plat::Group* g = group.get()) g->removeSelf();
    rect.reset();
    frame.reset();
    name.reset();
    group.reset();
    button.reset();
}
