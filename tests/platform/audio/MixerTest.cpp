// The mixer on in-memory sounds, rendered offline: fades on the samples,
// loops, pause and resume, completions, channel choice and bad input.
#include "platform/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "AudioFixture.h"

namespace {

using audiotest::opts;
using audiotest::render;
// Runs the mixer mostly without a sound device: a test writes a small WAV, loads and plays it,
// pulls samples with render and compares them with worked-out levels. Mixer time then advances
// only by the frames rendered, so positions are exact at 44100 frames a second. Completion
// callbacks are queued and run only in dispatchCompletions, so tests call it before looking at
// them. The last tests use SDL's audio drivers instead and wait in real time.
constexpr float kTol = 1e-4f;  // 16-bit fixtures

class MixerTest : public audiotest::TempDirTest {
protected:
    void SetUp() override {
        // The base set-up comes first because it chooses and creates dir_, which the mixer takes
        // as its root. The WAV helpers write there and return bare names that loadSound can
        // resolve.
        TempDirTest::SetUp();
        mixer = plat::createMixer(false, dir_.string());
    }
    // A looping constant 0.5 on a channel: the output is 0.5 times the gain.
    int playConstant(int channel = 0) {
        // The counter gives each clip a file name of its own, so calls within one test do not
        // overwrite each other's files.
        static int n = 0;
        auto clip = mixer->loadSound(constantWav("c" + std::to_string(n++) + ".wav", 4410, 0.5));
        EXPECT_NE(clip, nullptr);
        // Loop count -1 repeats without end, and channel 0 asks for a free one. As the level is
        // constant, the loop's seam cannot be seen in the output.
        return mixer->play(clip, opts(channel, -1));
    }
    std::unique_ptr<plat::Audio> mixer;
};

struct FadeCase {
    double from, to;
};

class MixerFadeTest : public MixerTest, public ::testing::WithParamInterface<FadeCase> {};

// 500 ms at 44100 Hz is 22050 frames. For the fade from 1 to 0 the 0.5 clip gives 0.5 at frame 0,
// about 0.375 at 5512, 0.25 at 11025 and 0 from 22050 on.
TEST_P(MixerFadeTest, HalfSecondFadeIsLinearAndExactAt22050Frames) {
    const auto [from, to] = GetParam();
    const int ch = playConstant();
    mixer->setVolume(from, ch);
    mixer->fade(ch, 500, to);
    const auto out = render(*mixer, 30000);
    // One 16-bit step is 1/32767, about 0.00003, so the tolerance allows roughly three steps.
    EXPECT_NEAR(out[0], 0.5 * from, kTol);
    EXPECT_NEAR(out[11025], 0.5 * (from + to) / 2, kTol);
    EXPECT_NEAR(out[5512], 0.5 * (from + (to - from) * 5512 / 22050.0), kTol);
    EXPECT_NEAR(out[22050], 0.5 * to, kTol);
    EXPECT_NEAR(out[29999], 0.5 * to, kTol);
    EXPECT_DOUBLE_EQ(mixer->getVolume(ch), to);
    // Each step goes the same way: no sample jumps back.
    for (int i = 1; i <= 22050; ++i) ASSERT_GE((out[i] - out[i - 1]) * (to - from), -1e-6) << i;
}

INSTANTIATE_TEST_SUITE_P(Fades, MixerFadeTest,
                         ::testing::Values(FadeCase{1, 0}, FadeCase{0, 1}, FadeCase{0.5, 0}, FadeCase{0.2, 0.8}),
                         [](const auto& info) {
                             // Test names may not contain a dot, so volumes are written as whole
                             // percents: 0.2 to 0.8 becomes From20To80.
                             auto pct = [](double v) { return std::to_string(static_cast<int>(v * 100)); };
                             return "From" + pct(info.param.from) + "To" + pct(info.param.to);
                         });

TEST_F(MixerTest, VolumeDuringAFadeIsTheCurrentValue) {
    const int ch = playConstant();
    mixer->setVolume(0.5, ch);
    mixer->fade(ch, 500, 0);
    render(*mixer, 11025);
    EXPECT_NEAR(mixer->getVolume(ch), 0.25, 1e-9);
    mixer->setVolume(0.9, ch);  // a set volume ends the fade
    // Half the fade was left, so these 22050 frames would have taken the volume to 0 had the fade
    // gone on.
    render(*mixer, 22050);
    EXPECT_DOUBLE_EQ(mixer->getVolume(ch), 0.9);
}

TEST_F(MixerTest, FadeHoldsWhilePausedAndRunsOnAnIdleChannel) {
    const int ch = playConstant();
    mixer->fade(ch, 500, 0);
    render(*mixer, 11025);
    mixer->pause(ch);
    // These 44100 frames are far more than the 11025 the fade still needs, so a fade that ran on
    // while paused would read 0 below instead of 0.5.
    const auto silent = render(*mixer, 44100);
    EXPECT_EQ(silent[1000], 0.0f);
    EXPECT_NEAR(mixer->getVolume(ch), 0.5, 1e-9);
    mixer->resume(ch);
    // One frame more than the remaining half, so that index 11025 exists and is the fade's end
    // point.
    const auto out = render(*mixer, 11026);
    EXPECT_NEAR(out[0], 0.25, kTol);
    EXPECT_NEAR(out[11025], 0.0, kTol);

    // The gain belongs to the channel and not to the clip, so it moves with no sound there: 100 ms
    // is the 4410 frames rendered next.
    mixer->fade(31, 100, 0.3);  // nothing plays on 31
    render(*mixer, 4410);
    EXPECT_DOUBLE_EQ(mixer->getVolume(31), 0.3);
}

TEST_F(MixerTest, FadeInOptionRisesFromSilenceToTheChannelVolume) {
    auto clip = mixer->loadSound(constantWav("c.wav", 44100, 0.5));
    mixer->setVolume(0.8, 5);
    // The fade-in ends at the channel's 0.8, not at full volume: 0.5 x 0.8 = 0.4 at frame 22050,
    // and half of that at 11025.
    const int ch = mixer->play(clip, opts(5, 0, {}, 500));
    ASSERT_EQ(ch, 5);
    const auto out = render(*mixer, 22051);
    EXPECT_NEAR(out[0], 0.0, kTol);
    EXPECT_NEAR(out[11025], 0.2, kTol);
    EXPECT_NEAR(out[22050], 0.4, kTol);
}

// A channel names the clip it plays or holds paused, until it ends.
TEST_F(MixerTest, AChannelNamesItsClipUntilItEnds) {
    auto clip = mixer->loadSound(constantWav("named.wav", 1000, 0.5));
    const int ch = mixer->play(clip, opts(6));
    ASSERT_EQ(ch, 6);
    EXPECT_NE(mixer->clipOn(6).find("named.wav"), std::string::npos);
    mixer->pause(6);
    EXPECT_NE(mixer->clipOn(6).find("named.wav"), std::string::npos);
    mixer->resume(6);
    render(*mixer, 1100);
    mixer->dispatchCompletions();
    EXPECT_EQ(mixer->clipOn(6), "") << "played to its end";
    mixer->play(clip, opts(6));
    mixer->stop(6);
    EXPECT_EQ(mixer->clipOn(6), "");
    // Channel 7 was never used, and 0 and 33 name no single channel; all three give an empty name,
    // not an error.
    EXPECT_EQ(mixer->clipOn(7), "");
    EXPECT_EQ(mixer->clipOn(0), "");
    EXPECT_EQ(mixer->clipOn(33), "");
}

TEST_F(MixerTest, ChannelZeroFadesEveryChannel) {
    const int a = playConstant(), b = playConstant();
    // For fade, channel 0 means every channel, while for setVolume and getVolume it means the
    // master. That is why the master still reads 1.0 below.
    mixer->fade(0, 100, 0.1);
    render(*mixer, 4410);
    EXPECT_DOUBLE_EQ(mixer->getVolume(a), 0.1);
    EXPECT_DOUBLE_EQ(mixer->getVolume(b), 0.1);
    EXPECT_DOUBLE_EQ(mixer->getVolume(0), 1.0);  // the master is not a channel
}

TEST_F(MixerTest, PlaysOnceOrWithExtraLoopsThenCompletes) {
    auto clip = mixer->loadSound(constantWav("short.wav", 1000, 0.5));
    std::vector<std::pair<int, bool>> done;
    auto record = [&done](int ch, bool completed) { done.emplace_back(ch, completed); };
    const int once = mixer->play(clip, opts(0, 0, record));
    // The loop count is the number of extra passes: 2 makes three passes, 3000 frames in all.
    const int thrice = mixer->play(clip, opts(0, 2, record));
    ASSERT_NE(once, thrice);
    auto out = render(*mixer, 1500);
    // The two clips sum to 1.0. Above 0.8 the output bends along tanh, giving 0.8 + 0.2 x tanh(1),
    // about 0.952; the single clip at 0.5 lies below the bend and is unchanged.
    EXPECT_NEAR(out[999], 1.0 * 0.8 + 0.2 * std::tanh((1.0 - 0.8) / 0.2), 1e-3);  // both, through the knee
    EXPECT_NEAR(out[1000], 0.5, kTol);  // only the looping one is left
    EXPECT_FALSE(mixer->isChannelActive(once));
    EXPECT_TRUE(done.empty()) << "callbacks wait for the frame thread";
    mixer->dispatchCompletions();
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{once, true}}));
    out = render(*mixer, 2000);
    // 1500 frames were rendered before, so index 1499 here is frame 2999, the last of the third
    // pass, and 1500 is the first silent one.
    EXPECT_NEAR(out[1499], 0.5, kTol);
    EXPECT_EQ(out[1500], 0.0f);
    mixer->dispatchCompletions();
    EXPECT_EQ(done.back(), std::make_pair(thrice, true));
}

TEST_F(MixerTest, StopReportsNotCompletedAndPlayOverABusyChannelStopsIt) {
    auto clip = mixer->loadSound(constantWav("c.wav", 44100, 0.5));
    std::vector<std::pair<int, bool>> done;
    auto record = [&done](int ch, bool completed) { done.emplace_back(ch, completed); };
    mixer->play(clip, opts(4, 0, record));
    mixer->play(clip, opts(7, 0, record));
    mixer->play(clip, opts(4, 0, record));  // replaces the first
    mixer->stop(7);
    mixer->stop(7);  // already stopped: reported once
    mixer->dispatchCompletions();
    // The order is that of the events: replacing the first clip on 4 came before the stop of 7.
    // The clip now on 4 is still playing and has reported nothing.
    EXPECT_EQ(done, (std::vector<std::pair<int, bool>>{{4, false}, {7, false}}));
    EXPECT_TRUE(mixer->isChannelPlaying(4));
    // Zero addresses all channels here, and isChannelActive(0) below asks whether any of them is
    // in use.
    mixer->stop(0);
    mixer->dispatchCompletions();
    EXPECT_EQ(done.back(), std::make_pair(4, false));
    EXPECT_FALSE(mixer->isChannelActive(0));
    EXPECT_EQ(render(*mixer, 100)[50], 0.0f);
}

TEST_F(MixerTest, CompletionCallbacksMayPlayAgainAndAThrowLosesNoOther) {
    auto clip = mixer->loadSound(constantWav("short.wav", 100, 0.5));
    int replays = 0, later = 0;
    // The function refers to itself by reference, so it has to stay alive until the last dispatch.
    // The first two calls replay the clip and the third does not, so the count stops at 3 and the
    // remaining rounds find nothing to report.
    std::function<void(int, bool)> again = [&](int, bool) {
        if (++replays < 3) mixer->play(clip, opts(0, 0, again));
    };
    mixer->play(clip, opts(0, 0, again));
    for (int i = 0; i < 5; ++i) {
        render(*mixer, 200);
        mixer->dispatchCompletions();
    }
    EXPECT_EQ(replays, 3);

    mixer->play(clip, opts(0, 0, [](int, bool) { throw std::runtime_error("boom"); }));
    mixer->play(clip, opts(0, 0, [&later](int, bool) { ++later; }));
    // Both clips end within this one render, so two completions are waiting when the first
    // dispatch throws.
    render(*mixer, 200);
    EXPECT_THROW(mixer->dispatchCompletions(), std::runtime_error);
    // The exception must not drop the completion still queued, nor may it run twice; the counter
    // has to be exactly 1.
    mixer->dispatchCompletions();
    EXPECT_EQ(later, 1);
}

TEST_F(MixerTest, PauseAndResumeContinueWhereTheSoundStopped) {
    auto clip = mixer->loadSound(rampWav("ramp.wav", 20000));
    // The reference is the same file played without a break in a second mixer, so it needs the
    // ramp written by the line above.
    const auto ref = [&] {
        auto m = plat::createMixer(false, dir_.string());
        m->play(m->loadSound("ramp.wav"));
        return render(*m, 20000);
    }();
    const int ch = mixer->play(clip);
    auto out = render(*mixer, 7000);
    mixer->pause(0);
    EXPECT_TRUE(mixer->isChannelPaused(ch));
    EXPECT_FALSE(mixer->isChannelPlaying(ch));
    EXPECT_TRUE(mixer->isChannelActive(ch));
    const auto gap = render(*mixer, 3000);
    // The ramp is never negative, so a maximum of 0 means the whole gap was silent.
    EXPECT_EQ(*std::max_element(gap.begin(), gap.end()), 0.0f);
    mixer->resume(0);
    // The gap is left out: 7000 + 13000 frames must match the 20000 of the reference sample by
    // sample, which a skip or repeat at the pause would shift.
    out = audiotest::concat(out, render(*mixer, 13000));
    ASSERT_EQ(out.size(), ref.size());
    for (size_t i = 0; i < ref.size(); ++i) ASSERT_FLOAT_EQ(out[i], ref[i]) << i;
}

TEST_F(MixerTest, RewindGoesBackToTheFirstSample) {
    const int ch = mixer->play(mixer->loadSound(rampWav("ramp.wav", 20000)));
    const auto first = render(*mixer, 500);
    render(*mixer, 4000);
    // By now 4500 frames have played and the ramp stands near 0.11, well away from its start, so a
    // rewind that did nothing would show at once.
    mixer->rewind(ch);
    const auto again = render(*mixer, 500);
    for (int i = 0; i < 500; ++i) ASSERT_FLOAT_EQ(again[i], first[i]) << i;
}

TEST_F(MixerTest, ReservedChannelsAreLeftOutOfAutomaticChoice) {
    auto clip = mixer->loadSound(constantWav("c.wav", 44100, 0.1));
    // Channels 1 to 3 are set aside: a search without a start begins at 4, while a search from a
    // given number also considers reserved channels.
    EXPECT_EQ(mixer->reserveChannels(3), 3);
    EXPECT_EQ(mixer->findFreeChannel(), 4);
    EXPECT_EQ(mixer->findFreeChannel(1), 1);
    EXPECT_EQ(mixer->play(clip), 4);
    EXPECT_EQ(mixer->play(clip, opts(2)), 2);  // asked for by number
    EXPECT_EQ(mixer->findFreeChannel(), 5);
    // Channel 2 is busy from the line above, so the search from 2 moves on to 3.
    EXPECT_EQ(mixer->findFreeChannel(2), 3);
    // Nothing is rendered in this test, so no clip ends and every channel taken stays taken.
    for (int expected = 5; expected <= plat::Audio::kChannels; ++expected) ASSERT_EQ(mixer->play(clip), expected);
    EXPECT_EQ(mixer->findFreeChannel(), 0);
    // Channels 1 and 3 are still free, but automatic choice may not use them, so play returns 0,
    // its sign for not started.
    EXPECT_EQ(mixer->play(clip), 0) << "no free unreserved channel";
    EXPECT_EQ(mixer->findFreeChannel(1), 1);
    mixer->pause(9);
    EXPECT_EQ(mixer->findFreeChannel(), 0) << "a paused channel is not free";
    mixer->stop(9);
    EXPECT_EQ(mixer->findFreeChannel(), 9);
    // A count out of range is brought to the nearest limit, and the number actually reserved is
    // returned.
    EXPECT_EQ(mixer->reserveChannels(99), plat::Audio::kChannels);
    EXPECT_EQ(mixer->reserveChannels(-1), 0);
}

TEST_F(MixerTest, MasterVolumeScalesAndLoudMixesBendBelowFullScale) {
    playConstant();
    mixer->setVolume(0.5, 0);
    EXPECT_NEAR(render(*mixer, 10)[5], 0.25, kTol);
    mixer->setVolume(1, 0);
    // The sum of 3.0 lies far up the tanh curve, where the result comes so close to 1 that a float
    // may round to it; hence the upper check allows equality.
    for (int i = 0; i < 5; ++i) playConstant();  // six at 0.5: 3.0 before the output stage
    const float loud = render(*mixer, 10)[5];
    EXPECT_GT(loud, 0.99f);
    EXPECT_LE(loud, 1.0f);
}

TEST_F(MixerTest, BadArgumentsAreRefusedWithoutHarm) {
    auto clip = mixer->loadSound(constantWav("c.wav", 100, 0.5));
    EXPECT_EQ(mixer->play(nullptr), 0);
    EXPECT_EQ(mixer->play(clip, opts(33)), 0);
    EXPECT_EQ(mixer->play(clip, opts(-2)), 0);
    mixer->setVolume(2.0, 3);
    EXPECT_DOUBLE_EQ(mixer->getVolume(3), 1.0);
    mixer->setVolume(-1, 3);
    EXPECT_DOUBLE_EQ(mixer->getVolume(3), 0.0);
    // A NaN passes through ordinary less-than and greater-than clamps, so it needs handling of its
    // own; the volume must stay a number.
    mixer->setVolume(std::nan(""), 3);
    EXPECT_DOUBLE_EQ(mixer->getVolume(3), 0.0);
    // The new volume is read without rendering a frame, so the change cannot be waiting for the
    // mix to advance.
    mixer->fade(3, std::nan(""), 0.7);  // no time: at once
    EXPECT_DOUBLE_EQ(mixer->getVolume(3), 0.7);
    EXPECT_DOUBLE_EQ(mixer->getVolume(40), 0.0);
    mixer->pause(40);
    mixer->stop(-1);
    EXPECT_FALSE(mixer->isChannelActive(40));
    // There is no value to check for these last calls; the test passes if they return without
    // touching a channel out of range or writing through the null buffer.
    mixer->render(nullptr, 100);
}

TEST_F(MixerTest, SoundsInOtherFormatsBecomeMono44100) {
    // 22050 Hz stereo, left 0.6 and right 0.2: twice the frames, averaged.
    audiotest::writeWav(dir_ / "st.wav", 2205, 22050, 2, [](int, int c) { return c == 0 ? 0.6 : 0.2; });
    // 2205 frames at 22050 Hz last 0.1 s, which is 4410 frames of output: index 4300 is still
    // inside the sound and 4500 is past it. The two sides average to (0.6 + 0.2) / 2 = 0.4.
    const int ch = mixer->play(mixer->loadSound("st.wav"));
    ASSERT_NE(ch, 0);
    const auto out = render(*mixer, 5000);
    EXPECT_NEAR(out[2000], 0.4, 1e-3);
    EXPECT_NEAR(out[4300], 0.4, 1e-3);
    EXPECT_EQ(out[4500], 0.0f);
}

// An MP3 effect is decoded whole when it loads: 22050 Hz stereo comes out
// mono at 44100 Hz, one second long, a 300 Hz tone at about 0.4.
TEST_F(MixerTest, Mp3SoundsAreDecodedWholeToMono44100) {
    auto clip = mixer->loadSound(audiotest::fixtureDir() + "/sine300_1s_22k_stereo.mp3");
    ASSERT_NE(clip, nullptr);
    const int ch = mixer->play(clip);
    ASSERT_NE(ch, 0);
    const auto out = render(*mixer, 46000);
    float peak = 0;
    // The first and last tenth of a second are left out, so the peak comes from the steady part of
    // the tone.
    for (int i = 4410; i < 39690; ++i) peak = std::max(peak, std::fabs(out[i]));
    EXPECT_NEAR(peak, 0.4f, 0.05f);
    // The check sits 1400 frames past the full second, which leaves room for the padding MP3
    // coding adds at the ends.
    EXPECT_EQ(out[45500], 0.0f) << "longer than its one second";
    EXPECT_FALSE(mixer->isChannelActive(ch));
    int crossings = 0;  // 300 Hz: 600 sign changes a second
    // The range covers half a second, so 300 changes are expected. Playing the 22050 Hz data
    // without converting its rate would double the pitch and give about 600.
    for (int i = 4411; i < 26460; ++i) crossings += (out[i - 1] < 0) != (out[i] < 0);
    EXPECT_NEAR(crossings, 300, 6);
}

TEST_F(MixerTest, MissingOrBrokenFilesAreNamed) {
    // The unnamed stream closes at the end of the statement, so the text is in the file before the
    // mixer reads it.
    std::ofstream(dir_ / "junk.wav") << "this is not a sound";
    std::ofstream(dir_ / "junk.mp3") << "this is not a song";
    // This one is a valid sound, used below to show that loadStream refuses a WAV.
    audiotest::writeWav(dir_ / "sine.wav", 44100, 44100, 1, [](int i, int) { return 0.5 * std::sin(i * 0.0628); });
    struct Case {
        std::string file;
        bool stream;
    };
    for (const Case& c : {Case{"media/nothere.wav", false}, Case{"junk.wav", false},
                          Case{"media/nothere.mp3", true}, Case{"junk.mp3", true}, Case{"sine.wav", true}, Case{"", false}}) {
        ::testing::internal::CaptureStderr();
        // Standard error is captured anew for each case, so the name found in it must come from
        // this load.
        auto clip = c.stream ? mixer->loadStream(c.file) : mixer->loadSound(c.file);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(clip, nullptr) << c.file;
        EXPECT_NE(err.find("'" + c.file + "'"), std::string::npos) << err;
    }
}

// Sets SDL's audio driver for the life of the object.
class AudioDriver {
public:
    explicit AudioDriver(const char* name) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        had_ = old != nullptr;
        // The value is copied because the pointer from getenv may become invalid once setenv
        // changes the variable. The flag keeps an unset variable apart from an empty one, so the
        // destructor can restore either.
        if (had_) saved_ = old;
        setenv("SDL_AUDIODRIVER", name, 1);
    }
    ~AudioDriver() { had_ ? setenv("SDL_AUDIODRIVER", saved_.c_str(), 1) : unsetenv("SDL_AUDIODRIVER"); }

private:
    bool had_ = false;
    std::string saved_;
};

TEST_F(MixerTest, OnTheSoundDeviceSoundsPlayOutWithoutRender) {
    // The driver must be set before the mixer is created. Declared first, it is also destroyed
    // last, after the mixer has gone.
    AudioDriver driver("dummy");  // paces its thread like a real card
    auto live = plat::createMixer(true, dir_.string());
    ASSERT_TRUE(live->hasDevice());
    bool completed = false;
    live->play(live->loadSound(constantWav("c.wav", 2205, 0.5)), opts(0, 0, [&](int, bool c) { completed = c; }));
    // The clip lasts 50 ms; the loop waits up to about 3 seconds, so a slow machine does not fail
    // the test and a fast one leaves early.
    for (int i = 0; i < 300 && live->isChannelActive(0); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(live->isChannelActive(0));
    // The callback runs inside this call on the test's own thread, so the plain bool needs no
    // lock.
    live->dispatchCompletions();
    EXPECT_TRUE(completed);
}

// A device left for later: the mix waits (the owner must not render it
// offline meanwhile), then plays out on the device once it is opened.
TEST_F(MixerTest, ADeviceOpenedLaterHoldsTheMixUntilItOpens) {
    AudioDriver driver("dummy");
    auto later = plat::createMixer(plat::DeviceOpen::Later, dir_.string());
    // A device that is still to be opened already counts as present, which tells the owner to
    // leave render alone.
    EXPECT_TRUE(later->hasDevice());
    later->play(later->loadSound(constantWav("c.wav", 2205, 0.5)));
    // This is three times the clip's 50 ms, so the clip would have ended by now if anything were
    // pulling samples.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_TRUE(later->isChannelPlaying(0)) << "nothing pulls the samples before the device opens";
    later->openDevice();
    ASSERT_TRUE(later->hasDevice());
    for (int i = 0; i < 300 && later->isChannelActive(0); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(later->isChannelActive(0));
}

TEST_F(MixerTest, WithoutASoundDeviceItFallsBackToOfflineMixing) {
    std::unique_ptr<plat::Audio> offline;
    ::testing::internal::CaptureStderr();
    {
        // The inner block puts the environment back as soon as the mixer exists; the fallback is
        // decided during creation.
        AudioDriver driver("no-such-driver");
        offline = plat::createMixer(true, dir_.string());
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(offline->hasDevice());
    EXPECT_NE(err.find("mixing offline"), std::string::npos) << err;
    offline->play(offline->loadSound(constantWav("c.wav", 100, 0.5)));
    EXPECT_NEAR(render(*offline, 10)[3], 0.5, kTol);
}

}  // namespace
