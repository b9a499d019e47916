#include "platform/audio/StreamClip.h"

#include <iostream>

#include "platform/audio/StreamDecoder.h"

namespace plat::audio {

std::shared_ptr<StreamClip> StreamClip::open(const std::string& name, const std::string& path,
                                             std::string& error) {
    if (!StreamDecoder::open(path, error)) return nullptr;
    return std::make_shared<StreamClip>(name, path);
}

std::unique_ptr<Voice> StreamClip::startVoice() const {
    std::string error;
    auto decoder = StreamDecoder::open(path_, error);
    if (!decoder) std::cerr << "audio: cannot play song '" << name() << "': " << error << "\n";
    return decoder;
}

}  // namespace plat::audio
