#pragma once
// A song: remembers its file and opens a decoder for every play, so the
// song is never held whole in memory.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace plat::audio {

class StreamClip final : public AudioClip {
public:
    StreamClip(std::string name, std::string path) : AudioClip(std::move(name)), path_(std::move(path)) {}

    // Checks that the file opens and decodes; nullptr and a message in
    // `error` when it does not.
    static std::shared_ptr<StreamClip> open(const std::string& name, const std::string& path, std::string& error);

    std::unique_ptr<Voice> startVoice() const override;

private:
    std::string path_;
};

}  // namespace plat::audio
