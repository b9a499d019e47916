#include "platform/web/WebLateAssets.h"

#include <emscripten.h>

extern "C" void js_fetch_late_assets();

namespace plat {
namespace {
LateAssets* g_late = nullptr;
}

void expectLateAssets(LateAssets& late) {
    g_late = &late;
    late.expect([] { js_fetch_late_assets(); });
}

}  // namespace plat

// Called by the page once every file of the package is in the file system.
extern "C" EMSCRIPTEN_KEEPALIVE void vellora_late_assets_in() {
    if (plat::g_late) plat::g_late->arrived();
}
