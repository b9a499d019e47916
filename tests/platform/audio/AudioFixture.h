#pragma once
// Helpers for the mixer tests: a private temporary directory, WAV files of
// known samples written into it, and offline rendering into a vector.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/Audio.h"

namespace audiotest {

inline std::string fixtureDir() { return std::string(VELLORA_TEST_DIR) + "/fixtures/audio"; }

// 16-bit PCM WAV with the given rate and channel count; sample(frame, channel)
// gives values in -1..1.
inline void writeWav(const std::filesystem::path& path, int frames, int rate, int channels,
                     const std::function<double(int frame, int channel)>& sample) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * channels * 2;
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint16_t>(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) u16(static_cast<uint16_t>(static_cast<int16_t>(sample(i, c) * 32767.0)));
}

// A fresh directory under the system's temporary directory, removed after
// each test.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("vellora-audio-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A mono 44100 Hz WAV named `name` holding `frames` samples of `value`.
    std::string constantWav(const std::string& name, int frames, double value) {
        writeWav(dir_ / name, frames, plat::Audio::kSampleRate, 1, [value](int, int) { return value; });
        return name;
    }
    // A mono ramp 0, 1/frames, 2/frames, ...: every sample differs, so a
    // skipped or repeated stretch shows.
    std::string rampWav(const std::string& name, int frames) {
        writeWav(dir_ / name, frames, plat::Audio::kSampleRate, 1,
                 [frames](int i, int) { return 0.5 * i / frames; });
        return name;
    }

    std::filesystem::path dir_;
};

inline plat::PlayOptions opts(int channel = 0, int loops = 0,
                               std::function<void(int, bool)> onComplete = {}, double fadeInMs = 0) {
    plat::PlayOptions o;
    o.channel = channel;
    o.loops = loops;
    o.fadeInMs = fadeInMs;
    o.onComplete = std::move(onComplete);
    return o;
}

inline std::vector<float> render(plat::Audio& audio, int frames) {
    std::vector<float> out(static_cast<size_t>(frames));
    audio.render(out.data(), frames);
    return out;
}

inline std::vector<float> concat(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace audiotest
