/*
 * Checks a song by opening a decoder, hands that decoder to the first voice and reopens the path
 * for later ones.
 */
#include "platform/audio/StreamClip.h"

#include <iostream>

#include "platform/audio/StreamDecoder.h"

namespace plat::audio {

StreamClip::StreamClip(std::string name, std::string path, std::unique_ptr<StreamDecoder> first)
    : AudioClip(std::move(name)), path_(std::move(path)), first_(std::move(first)) {}

StreamClip::~StreamClip() = default;

std::shared_ptr<StreamClip> StreamClip::open(const std::string& name, const std::string& path,
                                             std::string& error) {
    auto decoder = StreamDecoder::open(path, error);
    if (!decoder) return nullptr;
    return std::make_shared<StreamClip>(name, path, std::move(decoder));
}

std::unique_ptr<Voice> StreamClip::startVoice() const {
    {
        // Two simultaneous starts must not both take the kept decoder; reopening the file happens
        // outside the lock.
        std::lock_guard lock(mutex_);
        if (first_) return std::move(first_);
    }
    std::string error;
    auto decoder = StreamDecoder::open(path_, error);
    // A failed reopen is logged and comes back as a null voice.
    if (!decoder) std::cerr << "audio: cannot play song '" << name() << "': " << error << "\n";
    return decoder;
}

}  // namespace plat::audio
