/*
 * Sizes the shared tinted background to the screen area measured at the time of the call.
 */
#include "scene/ScreenBackground.h"

#include "core/TintedBackground.h"
#include "platform/Engine.h"

plat::Ref<plat::DisplayObject> newScreenBackground(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    return newTintedBackground(e->display(), parent, measuredScreenArea());
}
