/*
 * Builds the channel mixer, opening the device at once only for Now and marking it for
 * openDevice() for Later.
 */
#include "platform/audio/Mixer.h"

#include "platform/audio/ChannelMixer.h"

namespace plat {

std::unique_ptr<Audio> createMixer(DeviceOpen device, const std::string& assetDir) {
    auto mixer = std::make_unique<audio::ChannelMixer>(device == DeviceOpen::Now, assetDir);
    if (device == DeviceOpen::Later) mixer->openDeviceLater();
    return mixer;
}

}  // namespace plat
