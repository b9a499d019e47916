/*
 * Requests immersive mode again; without an engine only the console line appears.
 */
#include "core/ImmersiveMode.h"

#include "core/Utility.h"
#include "platform/Engine.h"

void restoreImmersiveSticky() {
    consoleLine("RIS");
    if (plat::Engine* e = plat::engine()) e->native().requestImmersiveSticky();
}
