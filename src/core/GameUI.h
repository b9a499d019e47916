#pragma once
// GUI: the UI kit. Turns display objects into push buttons, draws shadowed
// and embossed texts in the interface font, and makes the digit displays of
// the play screen.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Button.h"
#include "core/EmbossedText.h"
#include "core/SevenDigitDisplay.h"
#include "core/ShadowText.h"
#include "core/TPSMoveDisplay.h"
#include "core/TPSTimeDisplay.h"
#include "platform/Display.h"

class GameUI {
public:
    static constexpr const char* uiFontName = "Barthowheel";
    static constexpr double uiFontSize = 56;

    // The click a press plays; by default the sound "click" through AUD.
    explicit GameUI(Button::ClickSound click = {});

    void preload() {}

    // A plain text in the interface font; empty without a running engine.
    static plat::Ref<plat::Text> newUiText(plat::Group& parent, const std::string& text, double x, double y,
                                           double size, plat::TextAlign align = plat::TextAlign::Left,
                                           double wrapWidth = 0);

    // An image button: "images/..." names an image file at its natural
    // size, anything else a UI sheet frame at the frame's size. Empty when
    // the image or frame does not exist.
    plat::Ref<Button> makeButton(plat::Group& group, const std::string& imageName, double x, double y,
                                 Button::Callback callback);
    // Makes obj a button: sets x and y where given, moves it to the top of
    // the group when one is given. The button starts not silent.
    plat::Ref<Button> makeButtonFromObject(plat::Group* group, const plat::Ref<plat::DisplayObject>& obj,
                                           std::optional<double> x, std::optional<double> y,
                                           Button::Callback callback);
    // A touch area of at least w x h content units, evenly round the
    // drawing of obj (which neither grows nor moves): for controls drawn
    // smaller than a finger.
    static void growTouchArea(plat::DisplayObject& obj, double w, double h);
    // The least size of a touch area: 44 CSS px on a 360 px wide phone.
    static constexpr double TOUCH_SIZE = 59;
    // Removes the button from the display; nothing for an empty Ref.
    void destroyButton(const plat::Ref<Button>& button);

    std::unique_ptr<ShadowText> newShadowText(plat::Group& group, double x, double y, const std::string& text,
                                              const std::string& fontName, double fontSize, plat::TextAlign align,
                                              plat::Color color, plat::Color shadowColor);
    std::unique_ptr<EmbossedText> newEmbossedText(plat::Group& group, double x, double y, const std::string& text,
                                                  const std::string& fontName, double fontSize,
                                                  plat::TextAlign align, plat::Color color,
                                                  plat::Color shadowColor, plat::Color highlightColor);

    std::unique_ptr<SevenDigitDisplay> newSevenDigitDisplay(plat::Group& group, double x2, double yc, double dx,
                                                            std::shared_ptr<plat::ImageSheet> sheet,
                                                            plat::SpriteSequence spec);
    std::unique_ptr<TPSTimeDisplay> newTPSTimeDisplay(plat::Group& group, double x2, double yc, double dx,
                                                      std::shared_ptr<plat::ImageSheet> sheet,
                                                      plat::SpriteSequence spec);
    std::unique_ptr<TPSMoveDisplay> newTPSMoveDisplay(plat::Group& group, double x2, double yc, double dx,
                                                      std::shared_ptr<plat::ImageSheet> sheet,
                                                      plat::SpriteSequence spec);

private:
    Button::ClickSound click_;
};

extern std::unique_ptr<GameUI> GUI;
