// Device facts in the browser: platform "Web", the browser's name and
// version, and the device model as far as the browser tells it.
#include <cstdlib>
#include <string>

#include "platform/services/DeviceProbe.h"
#include "platform/web/WebJs.h"

namespace plat {
namespace {

std::string take(char* s) {
    std::string out = s ? s : "";
    free(s);
    return out;
}

}  // namespace

DeviceInfo probeDevice(bool isSimulator) {
    DeviceInfo info;
    info.platformName = "Web";
    info.platformVersion = take(js_browser_fact(0));
    info.model = take(js_browser_fact(1));
    info.architecture = "wasm32";
    info.isSimulator = isSimulator;
    return info;
}

double memoryInUseKB() { return js_heap_bytes() / 1024.0; }

}  // namespace plat
