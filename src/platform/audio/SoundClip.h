#pragma once
// A sound held whole in memory as mono float samples at 44100 Hz.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace plat::audio {

class SoundClip final : public AudioClip {
public:
    SoundClip(std::string name, std::vector<float> samples);

    // Decodes a WAV file (any format SDL reads) to mono float at 44100 Hz.
    // nullptr and a message in `error` when the file is missing or unreadable.
    static std::shared_ptr<SoundClip> loadWav(const std::string& name, const std::string& path,
                                              std::string& error);

    std::unique_ptr<Voice> startVoice() const override;
    int frames() const { return static_cast<int>(samples_->size()); }

private:
    std::shared_ptr<const std::vector<float>> samples_;  // shared with playing voices
};

}  // namespace plat::audio
