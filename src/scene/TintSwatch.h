#pragma once
// One background tint button of the options screen: a square of the colour
// the wooden background takes on average under its tint, with a frame drawn
// over it. The whole group is the button.
#include <functional>
#include <string>

#include "core/Button.h"
#include "core/Utility.h"
#include "platform/Display.h"

class TintSwatch {
public:
    static constexpr double RECT_SIZE = 58;
    static constexpr double FRAME_SIZE = 64;
    // The average colour of images/background.jpg.
    static constexpr RGB BACKGROUND_MEAN{144.0 / 255, 132.0 / 255, 116.0 / 255};

    // Builds the swatch inside `parent`, centred at (x, y). `frameName` is
    // the UI sheet frame drawn over the colour; onPress gets the index.
    TintSwatch(plat::Group& parent, int index, const RGB& rgb, const char* frameName, double x, double y,
               std::function<void(int)> onPress);
    ~TintSwatch() = default;
    TintSwatch(const TintSwatch&) = delete;
    TintSwatch& operator=(const TintSwatch&) = delete;

    // The mean background colour times `tint`, channel by channel.
    static plat::Color swatchColor(const RGB& tint);
    // Fills the square with the colour of `tint`.
    void showTint(const RGB& tint);
    // Writes the stain's name across the square, so swatches of close tints
    // are told apart; upper case, in the interface font.
    void setName(const std::string& name, double size);
    // Removes the square, the frame and the group; a second call does nothing.
    void destroy();

    plat::Ref<Button> button;  // the group, as a button
    plat::Ref<plat::Group> group;
    plat::Ref<plat::Rect> rect;
    plat::Ref<plat::Image> frame;
    plat::Ref<plat::Text> name;
    int index = 0;
    RGB rgb{};
};
