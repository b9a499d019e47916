/*
 * Builds buttons, texts and digit displays on the engine's display for the screens. makeButton
 * finds the image, from a file or from the UI sheet that CSH holds, and passes it to
 * makeButtonFromObject, which places it and attaches the callback and the shared click sound. When
 * the engine or the image is missing the result is an empty reference, so callers have to test it.
 * The shadow and embossed texts and the digit displays are returned as unique_ptr and belong to
 * the caller.
 */
#include "core/GameUI.h"

#include <algorithm>
#include "core/TextOutline.h"

#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/Utility.h"
#include "platform/Engine.h"

std::unique_ptr<GameUI> GUI;

namespace {

// AUD is looked up at each click, so a GameUI may be made before the audio exists; clicks are
// silent until then.
void playClick() {
    if (AUD) AUD->playSound("click");
}

void trace(const std::string& message) {
    if (UTL) UTL->trace("GUI", message);
}

plat::Ref<plat::Image> newButtonImage(plat::Display& display, plat::Group& group, const std::string& name) {
    // rfind from position 0 matches only at the start of the name. "images/a.png" is loaded as a
    // file, and any other name is looked up as a frame of the UI sheet.
    if (name.rfind("images/", 0) == 0) return display.newImage(group, name);
    // The cache may be absent or its sheet not loaded. The empty result makes makeButton trace the
    // name and give up.
    if (!CSH || !CSH->uiSheet) return {};
    auto index = CSH->uiSheetInfo.getFrameIndex(name);
    if (!index) return {};
    return display.newImage(group, CSH->uiSheet, *index);
}

}  // namespace

// An empty click sound is replaced by playClick, so the buttons are always handed one that can be
// called. The condition is evaluated before click is moved from.
GameUI::GameUI(Button::ClickSound click) : click_(click ? std::move(click) : Button::ClickSound(playClick)) {}

plat::Ref<Button> GameUI::makeButton(plat::Group& group, const std::string& imageName, double x, double y,
                                     Button::Callback callback) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    auto image = newButtonImage(e->display(), group, imageName);
    if (!image) {
        trace("no button image " + imageName);
        return {};
    }
    return makeButtonFromObject(&group, image, x, y, std::move(callback));
}

plat::Ref<Button> GameUI::makeButtonFromObject(plat::Group* group, const plat::Ref<plat::DisplayObject>& obj,
                                               std::optional<double> x, std::optional<double> y,
                                               Button::Callback callback) {
    auto* o = obj.get();
    if (!o) return {};
    // A coordinate that is absent leaves the object where it is on that axis, which lets an object
    // already laid out become a button.
    if (x) o->x = *x;
    if (y) o->y = *y;
    auto button = Button::attach(obj, std::move(callback), click_);
    // Without a group the object is not inserted anywhere and keeps the parent it has.
    if (group) group->insert(obj);
    return button;
}

void GameUI::destroyButton(const plat::Ref<Button>& button) {
    auto* b = button.get();
    if (!b) return;
    // The focus is given up before the object leaves the display. An empty button reference has
    // already returned above, and a button whose object is gone only loses its focus.
    b->unfocus();
    if (auto* o = b->object().get()) o->removeSelf();
}

std::unique_ptr<ShadowText> GameUI::newShadowText(plat::Group& group, double x, double y, const std::string& text,
                                                  const std::string& fontName, double fontSize,
                                                  plat::TextAlign align, plat::Color color,
                                                  plat::Color shadowColor) {
    return std::make_unique<ShadowText>(group, x, y, text, fontName, fontSize, align, color, shadowColor);
}

std::unique_ptr<EmbossedText> GameUI::newEmbossedText(plat::Group& group, double x, double y,
                                                      const std::string& text, const std::string& fontName,
                                                      double fontSize, plat::TextAlign align, plat::Color color,
                                                      plat::Color shadowColor, plat::Color highlightColor) {
    return std::make_unique<EmbossedText>(group, x, y, text, fontName, fontSize, align, color, shadowColor,
                                          highlightColor);
}

std::unique_ptr<SevenDigitDisplay> GameUI::newSevenDigitDisplay(plat::Group& group, double x2, double yc,
                                                                double dx, std::shared_ptr<plat::ImageSheet> sheet,
                                                                plat::SpriteSequence spec) {
    // The sheet and the sequence arrive by value, so moving them on avoids a second copy; the two
    // factories below do the same.
    return std::make_unique<SevenDigitDisplay>(group, x2, yc, dx, std::move(sheet), std::move(spec));
}

std::unique_ptr<TPSTimeDisplay> GameUI::newTPSTimeDisplay(plat::Group& group, double x2, double yc, double dx,
                                                          std::shared_ptr<plat::ImageSheet> sheet,
                                                          plat::SpriteSequence spec) {
    return std::make_unique<TPSTimeDisplay>(group, x2, yc, dx, std::move(sheet), std::move(spec));
}

std::unique_ptr<TPSMoveDisplay> GameUI::newTPSMoveDisplay(plat::Group& group, double x2, double yc, double dx,
                                                          std::shared_ptr<plat::ImageSheet> sheet,
                                                          plat::SpriteSequence spec) {
    return std::make_unique<TPSMoveDisplay>(group, x2, yc, dx, std::move(sheet), std::move(spec));
}

void GameUI::growTouchArea(plat::DisplayObject& obj, double w, double h) {
    const plat::Bounds b = obj.contentBounds();
    // Half of what is missing goes on each side, and a side that is large enough gets 0 and is
    // never shrunk. An object of 30 by 50 with 44 by 44 wanted gets margins of 7 and 0. The bounds
    // are measured now, so a later change of size needs another call.
    const double dx = std::max(0.0, (w - b.width()) / 2), dy = std::max(0.0, (h - b.height()) / 2);
    obj.touchMargin = {dx, dy, dx, dy};
}

plat::Ref<plat::Text> GameUI::newUiText(plat::Group& parent, const std::string& text, double x, double y,
                                        double size, plat::TextAlign align, double wrapWidth) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    plat::TextOptions o;
    o.text = text;
    o.x = x;
    o.y = y;
    o.width = wrapWidth;
    o.font = uiFontName;
    o.fontSize = size;
    o.align = align;
    plat::Ref<plat::Text> t = e->display().newText(parent, o);
    // Applied last, when the text already has its font, size and alignment.
    textoutline::apply(t.get());
    return t;
}
