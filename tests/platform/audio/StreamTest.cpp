// Songs streamed from MP3 fixtures (tests/fixtures/audio, made with lame):
// exact length, seamless loops, pause continuity, two songs at once, and
// files at other rates and channel counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioFixture.h"
#include "platform/audio/Mixer.h"

namespace {

using audiotest::opts;
using audiotest::render;

// 2 s of a 441 Hz sine at amplitude 0.5, mono 44100 Hz, with the encoder's
// gapless tag: exactly 88200 frames.
constexpr const char* kSine = "sine441_2s_mono.mp3";
constexpr int kSineFrames = 88200;
// 1 s of a 300 Hz sine at amplitude 0.4, stereo 22050 Hz.
constexpr const char* kStereo = "sine300_1s_22k_stereo.mp3";

// Largest step between neighbours: a 441 Hz sine at 0.5 moves at most
// 0.5 * 2 * pi * 441 / 44100 = 0.031 per sample; codec noise adds a little.
constexpr float kSmoothStep = 0.06f;

class StreamTest : public ::testing::Test {
protected:
    std::unique_ptr<plat::Audio> mixer = plat::createMixer(false, audiotest::fixtureDir());

    std::vector<float> solo(const char* file, int frames, int loops = 0, double volume = 1.0) {
        auto m = plat::createMixer(false, audiotest::fixtureDir());
        const int ch = m->play(m->loadStream(file), opts(0, loops));
        m->setVolume(volume, ch);
        return render(*m, frames);
    }
};

float rms(const std::vector<float>& v, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(v[i]) * v[i];
    return static_cast<float>(std::sqrt(sum / double(to - from)));
}

float maxStep(const std::vector<float>& v, size_t from, size_t to) {
    float most = 0;
    for (size_t i = from + 1; i < to; ++i) most = std::max(most, std::fabs(v[i] - v[i - 1]));
    return most;
}

TEST_F(StreamTest, PlaysTheWholeSongOnceThenCompletes) {
    bool completed = false;
    auto song = mixer->loadStream(kSine);
    ASSERT_NE(song, nullptr);
    mixer->play(song, opts(0, 0, [&completed](int, bool c) { completed = c; }));
    const auto out = render(*mixer, kSineFrames + 2000);
    EXPECT_NEAR(rms(out, 2000, kSineFrames - 2000), 0.5 / std::sqrt(2.0), 0.02);
    EXPECT_GT(std::fabs(*std::max_element(out.begin() + kSineFrames - 200, out.begin() + kSineFrames)), 0.2f);
    EXPECT_EQ(rms(out, kSineFrames, out.size()), 0.0f);
    mixer->dispatchCompletions();
    EXPECT_TRUE(completed);
}

TEST_F(StreamTest, LoopingForeverWrapsWithoutAGapOrClick) {
    mixer->play(mixer->loadStream(kSine), opts(0, -1));
    const auto out = render(*mixer, 3 * kSineFrames + 1000);
    for (int pass = 1; pass <= 3; ++pass) {
        const size_t wrap = static_cast<size_t>(pass) * kSineFrames;
        EXPECT_LT(maxStep(out, wrap - 500, wrap + 500), kSmoothStep) << "pass " << pass;
        EXPECT_GT(rms(out, wrap - 200, wrap + 200), 0.3f) << "no silence at the wrap";
        for (size_t k = 0; k < 1000; ++k) ASSERT_NEAR(out[wrap + k], out[k], 1e-6) << "pass " << pass << " at " << k;
    }
    EXPECT_TRUE(mixer->isChannelPlaying(0));
}

TEST_F(StreamTest, PausedSongResumesWhereItStopped) {
    const auto ref = solo(kSine, 60000);
    const int ch = mixer->play(mixer->loadStream(kSine));
    auto out = render(*mixer, 12345);
    mixer->pause(ch);
    const auto gap = render(*mixer, 20000);
    EXPECT_EQ(rms(gap, 0, gap.size()), 0.0f);
    mixer->resume(ch);
    out = audiotest::concat(out, render(*mixer, 60000 - 12345));
    for (size_t i = 0; i < ref.size(); ++i) ASSERT_NEAR(out[i], ref[i], 1e-6) << i;
    EXPECT_LT(maxStep(out, 12000, 13000), kSmoothStep);
}

TEST_F(StreamTest, TwoSongsSoundTogetherThroughACrossFade) {
    const int frames = 30000;
    const auto a = solo(kSine, frames), b = solo(kStereo, frames);
    const int chA = mixer->play(mixer->loadStream(kSine), opts(1, -1));
    const int chB = mixer->play(mixer->loadStream(kStereo), opts(2, -1));
    mixer->setVolume(0.5, chA);
    mixer->setVolume(0, chB);
    mixer->fade(chA, 500, 0);
    mixer->fade(chB, 500, 0.5);
    const auto out = render(*mixer, frames);
    for (int k : {0, 5000, 11025, 16000, 22050, 25000}) {
        const double t = std::min(k / 22050.0, 1.0);
        EXPECT_NEAR(out[k], a[k] * 0.5 * (1 - t) + b[k] * 0.5 * t, 1e-5) << k;
    }
    EXPECT_GT(rms(out, 10000, 12000), 0.1f);
    EXPECT_DOUBLE_EQ(mixer->getVolume(chA), 0.0);
    EXPECT_DOUBLE_EQ(mixer->getVolume(chB), 0.5);
}

TEST_F(StreamTest, StereoAtHalfRateIsMixedDownAndPlayedAtTrueSpeed) {
    const auto out = solo(kStereo, 60000);
    // About 44100 frames of sound (the fixture's gapless tag may be off by a
    // frame's worth at the other rate), then silence.
    size_t last = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (std::fabs(out[i]) > 0.05f) last = i;
    EXPECT_NEAR(double(last), 44100.0, 1200.0);
    // 300 Hz for one second: about 600 upward zero crossings... counted on
    // the middle half second, 150.
    int crossings = 0;
    for (size_t i = 11025; i < 33075; ++i) crossings += out[i - 1] < 0 && out[i] >= 0;
    EXPECT_NEAR(crossings, 150, 2);
    EXPECT_NEAR(rms(out, 11025, 33075), 0.4 / std::sqrt(2.0), 0.03);
}

TEST_F(StreamTest, EachPlayHasItsOwnPositionAndRewindStartsOver) {
    auto song = mixer->loadStream(kSine);
    const int first = mixer->play(song);
    render(*mixer, 10000);
    mixer->setVolume(0, first);
    const int second = mixer->play(song);  // the same handle, from the start
    ASSERT_NE(first, second);
    const auto ref = solo(kSine, 2000);
    auto out = render(*mixer, 2000);
    for (int i = 0; i < 2000; ++i) ASSERT_NEAR(out[i], ref[i], 1e-6) << i;
    mixer->rewind(second);
    out = render(*mixer, 2000);
    for (int i = 0; i < 2000; ++i) ASSERT_NEAR(out[i], ref[i], 1e-6) << i;
}

TEST_F(StreamTest, ASongKeepsPlayingAfterItsHandleIsReleased) {
    auto song = mixer->loadStream(kSine);
    const int ch = mixer->play(song, opts(0, -1));
    song.reset();
    const auto out = render(*mixer, 5000);
    EXPECT_TRUE(mixer->isChannelPlaying(ch));
    EXPECT_GT(rms(out, 1000, 5000), 0.3f);
}

}  // namespace
