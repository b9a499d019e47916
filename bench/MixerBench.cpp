// Cost of mixing one frame's worth of audio (1470 samples at 30 fps) in the
// game's heaviest case: three songs streaming (one audible, two fading) and
// a handful of effects overlapping.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/Mixer.h"

namespace {

constexpr int kFrameSamples = plat::Audio::kSampleRate / 30;

// A short mono WAV of noise-like content, written once for the benchmark.
std::string writeEffect(const std::filesystem::path& dir) {
    const auto path = dir / "bench-effect.wav";
    std::ofstream f(path, std::ios::binary);
    const int frames = 22050;
    auto u32 = [&f](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + frames * 2);
    f.write("WAVEfmt ", 8);
    u32(16), u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
    f.write("data", 4);
    u32(frames * 2);
    for (int i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.37))));
    return path.string();
}

void BM_MixOneFrame(benchmark::State& state) {
    const std::string fixtures = std::string(VELLORA_TEST_DIR) + "/fixtures/audio";
    auto mixer = plat::createMixer(false, fixtures);
    mixer->reserveChannels(3);
    for (int ch = 1; ch <= 3; ++ch) {
        plat::PlayOptions o;
        o.channel = ch;
        o.loops = -1;
        mixer->play(mixer->loadStream("sine441_2s_mono.mp3"), o);
    }
    mixer->fade(1, 500, 0);
    mixer->fade(2, 500, 0.5);
    auto effect = mixer->loadSound(writeEffect(std::filesystem::temp_directory_path()));
    std::vector<float> out(kFrameSamples);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % 5 == 0) {
            plat::PlayOptions o;
            o.loops = 0;
            mixer->play(effect, o);
        }
        mixer->render(out.data(), kFrameSamples);
        mixer->dispatchCompletions();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kFrameSamples);
}
BENCHMARK(BM_MixOneFrame);

}  // namespace
