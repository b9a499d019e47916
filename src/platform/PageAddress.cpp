/*
 * Fetches the page address in three parts from JavaScript in the browser build, and gives empty
 * texts elsewhere.
 */
#include "platform/PageAddress.h"

#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include "platform/web/WebJs.h"
#endif

namespace plat {

#ifdef __EMSCRIPTEN__
namespace {
std::string part(int which) {
    char* text = js_page_address(which);
    std::string out = text ? text : "";
    // The text is copied first; free accepts null.
    std::free(text);
    return out;
}
}  // namespace

PageAddress pageAddress() { return {part(0), part(1), part(2)}; }
#else
PageAddress pageAddress() { return {}; }
#endif

}  // namespace plat
