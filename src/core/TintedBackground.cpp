/*
 * Builds a background as a picture, or as a plain rectangle when no picture comes back, and gives
 * either one the same position and tint. The theme and the tint are read from the user data at the
 * moment of creation; nothing here updates an object that already exists.
 */
#include "core/TintedBackground.h"

#include "core/UserData.h"

namespace {

void applyScreenTint(plat::DisplayObject& object) {
    if (USR) {
        USR->applyBackgroundTint(object);
        return;
    }
    // A default record supplies the tint while USR does not exist. This path also sets alpha to 1,
    // whereas applyBackgroundTint() leaves alpha as it was.
    const auto t = UserRecord{}.backgroundTint;
    object.fill = {static_cast<float>(t[0]), static_cast<float>(t[1]), static_cast<float>(t[2]), 1};
}

void placeAndTint(plat::DisplayObject& object, const ScreenArea& place) {
    object.x = place.centerX;
    object.y = place.centerY;
    applyScreenTint(object);
}

}  // namespace

const char* backgroundPictureFile(bool darkTheme) {
    return darkTheme ? "images/background_night.jpg" : "images/background.jpg";
}

plat::Ref<plat::Image> newTintedPicture(plat::Display& display, plat::Group& parent, const ScreenArea& place) {
    const bool dark = USR && USR->data && USR->data->darkTheme;
    plat::Ref<plat::Image> picture = display.newImageRect(parent, backgroundPictureFile(dark), place.width, place.height);
    if (plat::Image* p = picture.get()) placeAndTint(*p, place);
    return picture;
}

plat::Ref<plat::DisplayObject> newTintedBackground(plat::Display& display, plat::Group& parent,
                                                   const ScreenArea& place) {
    plat::Ref<plat::DisplayObject> back = newTintedPicture(display, parent, place);
    if (back) return back;
    // Without the picture the tint alone still gives the screen its colour.
    back = display.newRect(parent, 0, 0, place.width, place.height);
    if (plat::DisplayObject* b = back.get()) placeAndTint(*b, place);
    return back;
}
