#pragma once
// A voice that decodes an MP3 file in small blocks as it plays. Output is
// always mono float at 44100 Hz: stereo is mixed down and other rates are
// resampled by the decoder. Gapless decoding drops the encoder's padding, so
// a rewind at the end loops without a gap.
#include <memory>
#include <string>

#include "platform/audio/Voice.h"

struct mpg123_handle_struct;

namespace plat::audio {

class StreamDecoder final : public Voice {
public:
    // nullptr and a message in `error` when the file is missing or holds no
    // MPEG audio.
    static std::unique_ptr<StreamDecoder> open(const std::string& path, std::string& error);
    ~StreamDecoder() override;
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    int read(float* out, int frames) override;
    bool rewind() override;

private:
    StreamDecoder(mpg123_handle_struct* handle, int fd, std::string path)
        : handle_(handle), fd_(fd), path_(std::move(path)) {}
    // One line on stderr when the song ends before its length or on damage.
    void reportEarlyEnd(int code);
    mpg123_handle_struct* handle_;  // owned; closed and deleted in the destructor
    int fd_;                        // owned; the file the handle reads
    std::string path_;
    long long expectedSamples_ = -1;  // the length the file announces; -1: unknown
    bool ended_ = false;
    bool reported_ = false;
};

}  // namespace plat::audio
