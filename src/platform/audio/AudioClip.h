#pragma once
// A loaded sound or an opened song, as handed out by the mixer. Each play
// starts a fresh voice, so a clip can sound on several channels at once and
// a handle can be released while its voices still play.
#include <memory>
#include <string>

#include "platform/audio/Voice.h"

namespace plat {

class AudioClip {
public:
    explicit AudioClip(std::string name) : name_(std::move(name)) {}
    virtual ~AudioClip() = default;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // The file name the clip was loaded from, for messages.
    const std::string& name() const { return name_; }
    // A new voice at the clip's first sample; nullptr (reported) on failure.
    virtual std::unique_ptr<audio::Voice> startVoice() const = 0;

private:
    std::string name_;
};

}  // namespace plat
