#include "platform/audio/StreamDecoder.h"

#include <fcntl.h>
#include <mpg123.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/Audio.h"

namespace plat::audio {

namespace {

// libmpg123 before 1.27 needs one mpg123_init() per process.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// MPG123_OK once the output is mono float at the mixer's rate.
int readFormat(mpg123_handle* h) {
    long rate = 0;
    int channels = 0, encoding = 0;
    const int code = mpg123_getformat(h, &rate, &channels, &encoding);
    if (code != MPG123_OK) return code;
    const bool fits = rate == Audio::kSampleRate && channels == MPG123_MONO && encoding == MPG123_ENC_FLOAT_32;
    return fits ? MPG123_OK : MPG123_ERR;
}

// Reads the stream once with every output format allowed, to learn its own
// rate; 0 when it holds no MP3 audio. Leaves the file at its start.
long nativeRate(mpg123_handle* h, int fd, std::string& error) {
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_open_fd(h, fd) != MPG123_OK) {
        error = mpg123_strerror(h);
        return 0;
    }
    const int code = mpg123_getformat(h, &rate, &channels, &encoding);
    // PCM data (a WAV, say) can pass for a layer I or II frame; a song is
    // layer III, so only that is taken.
    mpg123_frameinfo2 info{};
    const bool layer3 = code == MPG123_OK && mpg123_info2(h, &info) == MPG123_OK && info.layer == 3;
    if (code != MPG123_OK) error = code == MPG123_DONE ? "no MPEG audio in the file" : mpg123_strerror(h);
    else if (!layer3) error = "not MP3 (MPEG layer III) audio";
    mpg123_close(h);  // leaves the descriptor open
    if (layer3 && ::lseek(fd, 0, SEEK_SET) != 0) {
        error = std::strerror(errno);
        return 0;
    }
    return layer3 ? rate : 0;
}

}  // namespace

std::unique_ptr<StreamDecoder> StreamDecoder::open(const std::string& path, std::string& error) {
    initLibrary();
    int code = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &code);
    if (!h) {
        error = mpg123_plain_strerror(code);
        return nullptr;
    }
    // The file is opened once and read twice through the same descriptor:
    // once to learn its rate, once to decode.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        mpg123_delete(h);
        return nullptr;
    }
    std::unique_ptr<StreamDecoder> decoder(new StreamDecoder(h, fd, path));
    const long flags = MPG123_QUIET | MPG123_GAPLESS | MPG123_MONO_MIX | MPG123_FORCE_FLOAT;
    if (mpg123_param(h, MPG123_FLAGS, flags, 0) != MPG123_OK) {
        error = mpg123_strerror(h);
        return nullptr;
    }
    const long rate = nativeRate(h, fd, error);
    if (rate == 0) return nullptr;
    // The decoder's resampler only runs for files at another rate, so 44100 Hz
    // files decode untouched. Reading the format decodes the first frame, so
    // a damaged file fails here rather than later on the audio thread.
    const bool resample = rate != Audio::kSampleRate;
    if ((resample && mpg123_param(h, MPG123_FORCE_RATE, Audio::kSampleRate, 0) != MPG123_OK) ||
        mpg123_format_none(h) != MPG123_OK ||
        mpg123_format(h, Audio::kSampleRate, MPG123_MONO, MPG123_ENC_FLOAT_32) != MPG123_OK ||
        mpg123_open_fd(h, fd) != MPG123_OK || readFormat(h) != MPG123_OK) {
        error = std::string("cannot decode to mono float at 44100 Hz: ") + mpg123_strerror(h);
        return nullptr;
    }
    decoder->expectedSamples_ = static_cast<long long>(mpg123_length(h));
    return decoder;
}

StreamDecoder::~StreamDecoder() {
    mpg123_close(handle_);
    mpg123_delete(handle_);
    ::close(fd_);
}

int StreamDecoder::read(float* out, int frames) {
    int done = 0;
    while (done < frames && !ended_) {
        size_t bytes = 0;
        const int code = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out + done),
                                     sizeof(float) * static_cast<size_t>(frames - done), &bytes);
        done += static_cast<int>(bytes / sizeof(float));
        if (code == MPG123_NEW_FORMAT) continue;  // same fixed format; nothing changes
        if (code != MPG123_OK) {                  // the end, or damage that ends the song
            ended_ = true;
            reportEarlyEnd(code);
        } else if (bytes == 0) {
            ended_ = true;  // no progress: treat as the end
        }
    }
    return done;
}

void StreamDecoder::reportEarlyEnd(int code) {
    if (reported_) return;
    // Up to two MPEG frames may go with the encoder's padding.
    constexpr long long kSlack = 2 * 1152;
    const long long at = static_cast<long long>(mpg123_tell(handle_));
    std::string what;
    if (code != MPG123_DONE) what = mpg123_strerror(handle_);
    else if (expectedSamples_ > 0 && at >= 0 && at + kSlack < expectedSamples_)
        what = "truncated: " + std::to_string(at) + " of " + std::to_string(expectedSamples_) + " samples";
    if (what.empty()) return;
    reported_ = true;
    std::fprintf(stderr, "audio: %s ends early (%s)\n", path_.c_str(), what.c_str());
}

bool StreamDecoder::rewind() {
    if (mpg123_seek(handle_, 0, SEEK_SET) < 0) return false;
    ended_ = false;
    return true;
}

}  // namespace plat::audio
