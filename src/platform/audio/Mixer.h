#pragma once
// Makes the platform's audio mixer. With openDevice it plays on the sound
// card (falling back to offline mixing, with a warning, when none opens);
// without it the mixer is driven only by render(). Relative file names are
// looked up under assetDir.
#include <memory>
#include <string>

#include "platform/Audio.h"

namespace plat {

std::unique_ptr<Audio> createMixer(bool openDevice, const std::string& assetDir);

}  // namespace plat
