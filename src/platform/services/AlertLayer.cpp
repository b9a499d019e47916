/*
 * Shows one modal alert at a time in the display's system layer: a dimming sheet, a panel sized to
 * its texts, and the buttons. show() closes the previous alert, builds everything in one group,
 * measures the texts to get the panel's height, then leaves the buttons to layoutButtons(). A tap
 * on a button only passes its number, counted from 1, to the callback; the alert stays up until
 * close() or the next show().
 */
#include "platform/services/AlertLayer.h"

#include <algorithm>

namespace plat {
namespace {

constexpr double kPanelWidth = 380;
constexpr double kPadding = 20;
constexpr double kButtonHeight = 44;
constexpr double kButtonGap = 10;
constexpr double kTitleSize = 20;
constexpr double kMessageSize = 16;
constexpr double kButtonTextSize = 17;

bool swallowTouch(const TouchEvent&) { return true; }
bool swallowTap(const TapEvent&) { return true; }

}  // namespace

void AlertLayer::show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                      std::function<void(int)> onPress, const AlertLook& look) {
    close();
    onPress_ = std::move(onPress);
    const ContentMetrics& m = display_.metrics();
    root_ = display_.newGroup(display_.systemLayer());
    if (!root_) return;
    Group& group = *root_;
    group.name = "alert";

    // Covers the whole screen, letterbox bars included, and takes every touch.
    if (auto dim = display_.newRect(group, m.contentCenterX, m.contentCenterY, m.actualContentWidth + 4,
                                    m.actualContentHeight + 4)) {
        dim->fill = {0, 0, 0, 0.55f};
        dim->isHitTestable = true;
        dim->onTouch = swallowTouch;
        dim->onTap = swallowTap;
    }
    // The height of 100 is a placeholder: the real one depends on the texts, which are measured
    // only once made.
    auto panel = display_.newRect(group, m.contentCenterX, m.contentCenterY, kPanelWidth, 100);
    const double textWidth = kPanelWidth - 2 * kPadding;
    auto titleText = display_.newText(group, {title, 0, 0, textWidth, look.font, kTitleSize, TextAlign::Center});
    auto messageText = display_.newText(group, {message, 0, 0, textWidth, look.font, kMessageSize, TextAlign::Center});

    // A text that could not be made counts as no height, and the layout below still adds up.
    double titleH = titleText ? titleText->height() : 0;
    double messageH = messageText ? messageText->height() : 0;
    // Up to two buttons share one row, and no buttons still take a row's height. Three are
    // stacked: 3 * 44 + 2 * 10 = 152.
    double buttonsH = buttons.size() <= 2 ? kButtonHeight
                                          : buttons.size() * kButtonHeight + (buttons.size() - 1) * kButtonGap;
    // With a title 24 high, a message 40 high and two buttons: 20 + 24 + 10 + 40 + 20 + 44 + 20 =
    // 178, so top lies 89 above the centre.
    double panelH = kPadding + titleH + kButtonGap + messageH + kPadding + buttonsH + kPadding;
    double top = m.contentCenterY - panelH / 2;

    if (panel) {
        panel->h = panelH;
        panel->onTouch = swallowTouch;
        panel->onTap = swallowTap;
        // Comes after panel->h is set, because the picture is made at the box's size of that
        // moment.
        dress(group, *panel, look.panel, {0.96f, 0.96f, 0.97f, 1});
    }
    // The texts above the panel's picture.
    if (titleText) titleText->toFront();
    if (messageText) messageText->toFront();
    if (titleText) {
        titleText->fill = look.title;
        titleText->anchorY = 0;
        titleText->x = m.contentCenterX;
        titleText->y = top + kPadding;
    }
    if (messageText) {
        messageText->fill = look.message;
        messageText->anchorY = 0;
        messageText->x = m.contentCenterX;
        messageText->y = top + kPadding + titleH + kButtonGap;
    }
    layoutButtons(group, buttons, top + panelH - kPadding - buttonsH, kPanelWidth - 2 * kPadding, look);
}

void AlertLayer::dress(Group& group, Rect& box, const NineSlice& picture, Color fill) {
    // The plain fill is set first, so it is what shows when there is no picture or it cannot be
    // made.
    box.fill = fill;
    if (picture.file.empty()) return;
    Ref<Group> drawn = newNineSlice(display_, group, picture, box.x, box.y, box.w, box.h);
    if (!drawn) return;
    box.isVisible = false;
    // The hidden box still has to take the touches, since its handlers sit on it and not on the
    // picture.
    box.isHitTestable = true;
}

void AlertLayer::layoutButtons(Group& group, const std::vector<std::string>& buttons, double top, double width,
                               const AlertLook& look) {
    const ContentMetrics& m = display_.metrics();
    const int n = static_cast<int>(buttons.size());
    const bool row = n <= 2;
    // Of a width of 340, two buttons get 165 each, with centres 87.5 to either side of the middle.
    const double w = row && n == 2 ? (width - kButtonGap) / 2 : width;
    for (int i = 0; i < n; ++i) {
        double cx = m.contentCenterX, cy = top + kButtonHeight / 2;
        if (row && n == 2) cx = m.contentCenterX + (i == 0 ? -1 : 1) * (w + kButtonGap) / 2;
        if (!row) cy += i * (kButtonHeight + kButtonGap);
        auto button = display_.newRect(group, cx, cy, w, kButtonHeight);
        if (!button) continue;
        button->name = "alert button " + std::to_string(i + 1);
        dress(group, *button, look.button, {0.18f, 0.42f, 0.82f, 1});
        button->onTouch = swallowTouch;
        const int index = i + 1;
        button->onTap = [this, index](const TapEvent&) {
            // Called through a copy, because the callback may itself call show(), which replaces
            // onPress_ while it would still be running. Nothing after the call uses the layer or
            // the button.
            auto press = onPress_;
            if (press) press(index);
            return true;
        };
        // Made after dress(), so that the label lies above the button's picture.
        if (auto label = display_.newText(group, {buttons[i], cx, cy, 0, look.font, kButtonTextSize, TextAlign::Center})) {
            label->fill = look.label;
        }
    }
}

void AlertLayer::close() {
    // Does nothing when no alert is up, which lets show() call it every time.
    if (auto* group = root_.get()) group->removeSelf();
    root_.reset();
}

}  // namespace plat
