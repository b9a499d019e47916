/*
 * Gathers the platform, kernel release, architecture, model and engine build from SDL, uname and
 * sysfs, and measures the process's memory from procfs.
 */
#include "platform/services/DeviceProbe.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace plat {
namespace {

// A file that is missing or unreadable gives an empty string, which is what lets probeDevice fall
// back to "Desktop".
std::string firstLineOf(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

}  // namespace

DeviceInfo probeDevice(bool isSimulator) {
    DeviceInfo info;
    info.platformName = SDL_GetPlatform();
    utsname u{};
    if (uname(&u) == 0) {
        info.platformVersion = u.release;
        info.architecture = u.machine;
    }
    info.model = firstLineOf("/sys/devices/virtual/dmi/id/product_name");
    if (info.model.empty()) info.model = "Desktop";
    info.isSimulator = isSimulator;
    // SDL_GetVersion reports the library loaded at run time, which can differ from the headers
    // built against.
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    info.engineBuild = std::string(VELLORA_ENGINE_VERSION) + "-sdl" + std::to_string(sdl.major) + "." +
                       std::to_string(sdl.minor) + "." + std::to_string(sdl.patch);
    return info;
}

// The first two numbers in statm are total and resident size in pages. With 4096-byte pages, 5000
// resident pages give 20000 KB; an unreadable file gives 0.
double memoryInUseKB() {
    std::ifstream in("/proc/self/statm");
    long long size = 0, resident = 0;
    if (!(in >> size >> resident)) return 0;
    long page = sysconf(_SC_PAGESIZE);
    return static_cast<double>(resident) * static_cast<double>(page > 0 ? page : 4096) / 1024.0;
}

}  // namespace plat
