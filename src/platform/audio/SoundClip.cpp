/*
 * Turns a WAV or MP3 file into one buffer of mono floats and hands out voices that read it. load()
 * picks the path by the first four bytes: WAV data is converted in one go by SDL, while an MP3 is
 * drained block by block from a StreamDecoder. Each voice keeps its own position but shares the
 * samples, so overlapping plays copy no buffer and a voice may outlive its clip.
 */
#include "platform/audio/SoundClip.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/Audio.h"
#include "platform/audio/StreamDecoder.h"

namespace plat::audio {

namespace {

// Reads a shared sample buffer from a position.
class SoundVoice final : public Voice {
public:
    explicit SoundVoice(std::shared_ptr<const std::vector<float>> samples) : samples_(std::move(samples)) {}

    int read(float* out, int frames) override {
        const int left = static_cast<int>(samples_->size()) - pos_;
        // With 1000 samples and pos_ at 900, a request for 256 yields 100; the next yields 0 and
        // leaves pos_ at the end.
        const int n = std::clamp(frames, 0, std::max(left, 0));
        std::memcpy(out, samples_->data() + pos_, sizeof(float) * static_cast<size_t>(n));
        pos_ += n;
        return n;
    }

    bool rewind() override {
        pos_ = 0;
        return true;
    }

private:
    std::shared_ptr<const std::vector<float>> samples_;
    int pos_ = 0;
};

// Converts raw PCM in `spec`'s format to mono float at the mixer's rate.
// (SDL_AudioCVT rather than SDL_AudioStream: the stream drops the tail of
// long inputs when it resamples.)
bool convertToMono(const SDL_AudioSpec& spec, const Uint8* data, Uint32 bytes, std::vector<float>& out,
                   std::string& error) {
    SDL_AudioCVT cvt;
    // Only a negative result is a failure: 0 means the data already has the wanted format.
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, Audio::kSampleRate) < 0) {
        error = SDL_GetError();
        return false;
    }
    // 16-bit stereo takes 4 bytes a frame, so 1003 bytes are cut to 1000.
    const size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels;
    const size_t usable = frameBytes ? bytes / frameBytes * frameBytes : 0;  // whole frames only
    if (usable == 0 || !data) {
        error = "no samples";
        return false;
    }
    // SDL converts in place, so the buffer needs len_mult times the input to hold the largest
    // intermediate stage.
    std::vector<Uint8> work(std::max<size_t>(usable * static_cast<size_t>(cvt.len_mult), 1));
    std::memcpy(work.data(), data, usable);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(usable);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    if (cvt.len_cvt < 0 || static_cast<size_t>(cvt.len_cvt) > work.size()) {
        error = "conversion overran its buffer";
        return false;
    }
    out.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(out.data(), work.data(), out.size() * sizeof(float));
    return true;
}

}  // namespace

// Moved in and const from here on, so voices can read the samples without a lock.
SoundClip::SoundClip(std::string name, std::vector<float> samples)
    : AudioClip(std::move(name)), samples_(std::make_shared<const std::vector<float>>(std::move(samples))) {}

std::shared_ptr<SoundClip> SoundClip::loadWav(const std::string& name, const std::string& path,
                                              std::string& error) {
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &bytes)) {
        error = SDL_GetError();
        return nullptr;
    }
    std::vector<float> samples;
    const bool ok = convertToMono(spec, data, bytes, samples, error);
    // Freed before the result is checked, so a failed conversion releases it too.
    SDL_FreeWAV(data);
    if (!ok) return nullptr;
    return std::make_shared<SoundClip>(name, std::move(samples));
}

std::shared_ptr<SoundClip> SoundClip::load(const std::string& name, const std::string& path, std::string& error) {
    char magic[4] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return nullptr;
    }
    in.read(magic, sizeof magic);
    // A file shorter than four bytes counts as not RIFF and goes to the MP3 decoder.
    const bool riff = in.gcount() == 4 && std::memcmp(magic, "RIFF", 4) == 0;
    return riff ? loadWav(name, path, error) : loadMp3(name, path, error);
}

std::shared_ptr<SoundClip> SoundClip::loadMp3(const std::string& name, const std::string& path,
                                              std::string& error) {
    std::unique_ptr<StreamDecoder> decoder = StreamDecoder::open(path, error);
    if (!decoder) return nullptr;
    // Decoded whole here, once: playing it later costs a copy, not a decode.
    constexpr int kBlock = 4096;
    std::vector<float> samples;
    for (;;) {
        const size_t at = samples.size();
        samples.resize(at + kBlock);
        // The pointer is taken after the resize, which may move the buffer. 10000 samples arrive
        // as 4096, 4096 and 1808, and the short read ends the loop; damage ends it likewise,
        // keeping what was decoded.
        const int got = decoder->read(samples.data() + at, kBlock);
        samples.resize(at + static_cast<size_t>(std::max(got, 0)));
        if (got < kBlock) break;
    }
    if (samples.empty()) {
        error = "no samples";
        return nullptr;
    }
    samples.shrink_to_fit();
    return std::make_shared<SoundClip>(name, std::move(samples));
}

std::unique_ptr<Voice> SoundClip::startVoice() const { return std::make_unique<SoundVoice>(samples_); }

}  // namespace plat::audio
