/*
 * Hides ChannelMixer behind the Audio interface; both arguments go straight to its constructor.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/ChannelMixer.h"

namespace plat {

std::unique_ptr<Audio> createMixer(bool openDevice, const std::string& assetDir) {
    return std::make_unique<audio::ChannelMixer>(openDevice, assetDir);
}

}  // namespace plat
