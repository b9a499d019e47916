// Device facts in the browser: platform "Web", the browser's name and
// version, and the device model as far as the browser tells it.
#include <emscripten.h>

#include <cstdlib>
#include <string>

#include "platform/services/DeviceProbe.h"

namespace plat {
namespace {

// What the browser says about itself: kind 0 the version ("Chrome 120.0"),
// 1 the model ("Android; Pixel 7", "iPhone", "Linux x86_64").
EM_JS(char*, browserFact, (int kind), {
    const ua = navigator.userAgent || '';
    let text = '';
    if (kind === 0) {
        const m = ua.match(/(Edg|OPR|Firefox|CriOS|Chrome|Version)\/([\d.]+)/);
        const names = { Edg: 'Edge', OPR: 'Opera', CriOS: 'Chrome', Version: 'Safari' };
        text = m ? (names[m[1]] || m[1]) + ' ' + m[2] : ua.slice(0, 60);
    } else {
        const inner = ua.match(/\(([^)]*)\)/);
        const parts = inner ? inner[1].split(';').map(s => s.trim()).filter(s => s && s !== 'K' && s !== 'U') : [];
        text = parts.slice(0, 3).join('; ') || navigator.platform || 'Browser';
    }
    return allocateUTF8(text);
});

EM_JS(double, heapBytes, (), { return HEAP8.length; });

std::string take(char* s) {
    std::string out = s ? s : "";
    free(s);
    return out;
}

}  // namespace

DeviceInfo probeDevice(bool isSimulator) {
    DeviceInfo info;
    info.platformName = "Web";
    info.platformVersion = take(browserFact(0));
    info.model = take(browserFact(1));
    info.architecture = "wasm32";
    info.isSimulator = isSimulator;
    return info;
}

double memoryInUseKB() { return heapBytes() / 1024.0; }

}  // namespace plat
