#pragma once
// Reads the facts about the machine the game runs on.
#include "platform/Device.h"

namespace plat {

DeviceInfo probeDevice(bool isSimulator);

}  // namespace plat
