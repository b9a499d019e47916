#pragma once
// Makes the platform's audio mixer. With DeviceOpen::Now it plays on the
// sound card (falling back to offline mixing, with a warning, when none
// opens); with Later the card is opened by openDevice() (a browser opens its
// sound at the player's first gesture, since making the context holds the
// page for tens of milliseconds and no sound is let out before a gesture
// anyway); with None the mixer is driven only by render(). Relative file
// names are looked up under assetDir.
#include <memory>
#include <string>

#include "platform/Audio.h"

namespace plat {

enum class DeviceOpen { None, Now, Later };

std::unique_ptr<Audio> createMixer(DeviceOpen device, const std::string& assetDir);
inline std::unique_ptr<Audio> createMixer(bool openDevice, const std::string& assetDir) {
    return createMixer(openDevice ? DeviceOpen::Now : DeviceOpen::None, assetDir);
}

}  // namespace plat
