#pragma once
// Facts about the device the game runs on.
#include <string>

namespace plat {

struct DeviceInfo {
    std::string platformName;     // "Linux", "Android", "iPhone OS", ...
    std::string platformVersion;
    std::string model;
    std::string architecture;
    std::string targetStore = "none";
    // The engine's own build: this platform's version and the SDL it runs on.
    std::string engineBuild;
    bool isSimulator = false;     // the development environment (--simulator)
};

// Resident memory of this process in kilobytes (0 when unknown).
double memoryInUseKB();

}  // namespace plat
