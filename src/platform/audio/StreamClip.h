#pragma once
// A song: remembers its file and opens a decoder for every play, so the
// song is never held whole in memory. The decoder that checked the file is
// kept for the first play, so a song loaded and started at once opens its
// file once.
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/AudioClip.h"

namespace plat::audio {

class StreamDecoder;

class StreamClip final : public AudioClip {
public:
    StreamClip(std::string name, std::string path, std::unique_ptr<StreamDecoder> first = nullptr);
    ~StreamClip() override;

    // Checks that the file opens and decodes; nullptr and a message in
    // `error` when it does not.
    static std::shared_ptr<StreamClip> open(const std::string& name, const std::string& path, std::string& error);

    std::unique_ptr<Voice> startVoice() const override;

private:
    std::string path_;
    mutable std::mutex mutex_;
    mutable std::unique_ptr<StreamDecoder> first_;  // until the first play takes it
};

}  // namespace plat::audio
