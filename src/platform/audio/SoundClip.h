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

    // Decodes a whole file once to mono float at 44100 Hz: a WAV (any
    // format SDL reads, told by its RIFF header) or else an MP3, decoded
    // gapless so it keeps its length to the sample. nullptr and a message in
    // `error` when the file is missing or unreadable.
    static std::shared_ptr<SoundClip> load(const std::string& name, const std::string& path, std::string& error);
    static std::shared_ptr<SoundClip> loadWav(const std::string& name, const std::string& path,
                                              std::string& error);
    static std::shared_ptr<SoundClip> loadMp3(const std::string& name, const std::string& path,
                                              std::string& error);

    std::unique_ptr<Voice> startVoice() const override;
    int frames() const { return static_cast<int>(samples_->size()); }

private:
    std::shared_ptr<const std::vector<float>> samples_;  // shared with playing voices
};

}  // namespace plat::audio
