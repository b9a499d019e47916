// The audio manager on the offline mixer: fades, pauses and the settings
// checked on the rendered samples and on the channels. The game's songs are
// stood in for by two sine tones of different pitch under the real names, so
// each song can be told apart in the mix.
#include "core/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/audio/AudioFixture.h"
#include "platform/audio/Mixer.h"

namespace fs = std::filesystem;

namespace {

// One 30th of a second, 1470 samples at 44100 Hz. It has to agree with kFrameMs, because advance()
// moves the clock by one and renders the other.
constexpr int kFrameSamples = plat::Audio::kSampleRate / 30;
constexpr double kFrameMs = 1000.0 / 30.0;

// One-shot timers on a clock the test moves, fired at frame boundaries as
// the engine does.
class FakeTimers : public plat::Timers {
public:
    // The delay counts from the test's clock at the moment of the call: 700 ms asked for at 1000
    // ms is due at 1700.
    plat::TimerId performWithDelay(double delayMs, std::function<void()> fn) override {
        pending_[++next_] = {now + delayMs, std::move(fn)};
        return next_;
    }
    void cancel(plat::TimerId id) override { pending_.erase(id); }
    void cancelAll() override { pending_.clear(); }
    int liveTimers() const override { return static_cast<int>(pending_.size()); }
    // Runs due timers in order of id, so of creation, not of due time. The 1e-6 ms of slack
    // absorbs the rounding that builds up as 33.33 ms is added again and again; without it a timer
    // due after exactly 21 frames could fire a frame late.
    void runDue() {
        for (auto it = pending_.begin(); it != pending_.end();) {
            if (it->second.due <= now + 1e-6) {
                // Taken out of the map before it runs, so a callback that sets a timer or asks for
                // liveTimers() no longer finds itself pending.
                auto fn = std::move(it->second.fn);
                it = pending_.erase(it);
                fn();
            } else {
                ++it;
            }
        }
    }
    double now = 0;

private:
    struct Pending {
        double due;
        std::function<void()> fn;
    };
    std::map<plat::TimerId, Pending> pending_;
    plat::TimerId next_ = 0;
};

const char* const kSoundFiles[] = {"menuclick", "applause", "tahdah", "camera",
                                   "jump",      "badmove",  "question", "victory"};

class AudioManagerTest : public audiotest::TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directories(dir_ / "media");
        const fs::path fixtures = audiotest::fixtureDir();
        // Title and game-over songs share one tone and the in-game song has the other, so the
        // samples set only the in-game song apart; the first two are told apart by channel.
        fs::copy_file(fixtures / "sine441_2s_mono.mp3", dir_ / "media/zadudivo_title_44k_48kbps_mono.mp3");
        fs::copy_file(fixtures / "sine441_2s_mono.mp3", dir_ / "media/zadudivo_awards_44k_48kbps_mono.mp3");
        fs::copy_file(fixtures / "sine300_1s_22k_stereo.mp3", dir_ / "media/zadudivo_ingame_44k_48kbps_mono.mp3");
        for (const char* name : kSoundFiles)
            fs::copy_file(fixtures / "sine441_2s_mono.mp3", dir_ / "media" / (std::string(name) + "_44k_64kbps_mono.mp3"));
        mixer = plat::createMixer(false, dir_.string());
        // The settings go in as a callback that copies the field at each call, so a test changes
        // them by plain assignment, then calls reconfig() when playing channels should follow.
        aud = std::make_unique<AudioManager>(
            *mixer, timers, [this] { return std::optional<AudioSettings>(settings); },
            [this](const std::string& tag, const std::string& message) { traces.push_back(tag + " " + message); });
    }

    // Renders `ms` of sound frame by frame, timers first, as the engine does.
    std::vector<float> advance(double ms) {
        std::vector<float> out;
        // Time is rounded to whole frames: 900 ms gives 27 frames, 39690 samples. The clock moves
        // first, then due timers run, then sound is rendered, so a pause set off by a timer
        // already holds for that frame's samples.
        for (int f = 0, n = static_cast<int>(std::lround(ms / kFrameMs)); f < n; ++f) {
            timers.now += kFrameMs;
            timers.runDue();
            const auto chunk = audiotest::render(*mixer, kFrameSamples);
            out.insert(out.end(), chunk.begin(), chunk.end());
        }
        return out;
    }
    static double rms(const std::vector<float>& s, double fromMs, double toMs) {
        // Times become sample numbers at 44.1 per ms. `toMs` must lie above `fromMs` and within
        // the rendered length, as neither the index nor the divisor b - a is checked.
        const auto a = static_cast<std::size_t>(fromMs * 44.1), b = static_cast<std::size_t>(toMs * 44.1);
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += double(s[i]) * s[i];
        return std::sqrt(sum / double(b - a));
    }
    // RMS of a song file between two times of its own, played alone at full volume.
    double fullRms(const std::string& file, double fromMs, double toMs) {
        // A second mixer plays the reference, which leaves the channels under test alone. The
        // extra sample makes up for the fraction the cast cuts off.
        auto solo = plat::createMixer(false, dir_.string());
        solo->play(solo->loadStream(file), audiotest::opts(1));
        return rms(audiotest::render(*solo, static_cast<int>(toMs * 44.1) + 1), fromMs, toMs);
    }
    int channel(const char* id) const { return aud->song(id)->channel; }
    double volume(const char* id) const { return mixer->getVolume(channel(id)); }
    bool paused(const char* id) const { return mixer->isChannelPaused(channel(id)); }
    // Compares with exactly zero, so the faintest remainder of a fade counts as sound. An empty
    // vector passes too, so render at least one frame before asking.
    static bool silent(const std::vector<float>& s) {
        return std::all_of(s.begin(), s.end(), [](float v) { return v == 0.0f; });
    }

    FakeTimers timers;
    AudioSettings settings;
    std::vector<std::string> traces;
    std::unique_ptr<plat::Audio> mixer;
    // Keep this last: members are destroyed in reverse order, so the manager goes while the mixer,
    // the timers and the fields its callbacks use still exist.
    std::unique_ptr<AudioManager> aud;
};

const char* kTitleFile = "media/zadudivo_title_44k_48kbps_mono.mp3";
const char* kIngameFile = "media/zadudivo_ingame_44k_48kbps_mono.mp3";

}  // namespace

TEST_F(AudioManagerTest, StartUpFadesTheTitleInFromSilenceOverHalfASecond) {
    aud->startUp();
    EXPECT_EQ(aud->activeSongId(), "title");
    EXPECT_EQ(aud->musicChannels(), 3);
    EXPECT_EQ(channel("gameover"), 1);
    EXPECT_EQ(channel("ingame"), 2);
    EXPECT_EQ(channel("title"), 3);
    EXPECT_TRUE(paused("gameover") && paused("ingame"));

    const auto s = advance(900);
    const double full = rms(s, 600, 900);
    const double ref = fullRms(kTitleFile, 600, 900);
    EXPECT_NEAR(full, 0.5 * ref, 0.03 * ref) << "settles at the music volume";
    // The fade is linear over 500 ms: at 40 ms the level has reached 0.08 of the final one, and
    // the windows centred on 250 and 450 ms give 0.5 and 0.9.
    EXPECT_LT(rms(s, 0, 40), 0.1 * full) << "starts from silence";
    EXPECT_NEAR(rms(s, 230, 270) / full, 0.5, 0.05) << "halfway through the fade";
    EXPECT_NEAR(rms(s, 430, 470) / full, 0.9, 0.05);
    EXPECT_TRUE(traces.empty());
}

TEST_F(AudioManagerTest, ChangingSongsCrossFadesAndPausesTheOldOneAfter700ms) {
    aud->startUp();
    advance(1000);
    aud->playSong("ingame");
    advance(250);
    // Halfway through the 500 ms fades both songs stand near 0.25, half the music volume. The
    // tolerance of 0.02 covers the half frame that advance() may round away, worth about 0.017.
    EXPECT_NEAR(volume("title"), 0.25, 0.02);
    EXPECT_NEAR(volume("ingame"), 0.25, 0.02);
    advance(350);  // 600 ms: faded out, not yet paused
    EXPECT_EQ(volume("title"), 0.0);
    EXPECT_FALSE(paused("title"));
    // 18 frames have passed, so these three end at 633, 667 and 700 ms. The check fails if the
    // pause comes a frame early or late.
    for (int frame = 19; frame <= 21; ++frame) {
        advance(kFrameMs);
        EXPECT_EQ(paused("title"), frame == 21) << "paused at 700 ms on the dot, not at frame " << frame;
    }
    const auto s = advance(300);  // 700..1000 ms
    EXPECT_NEAR(volume("ingame"), 0.5, 1e-9);
    // Only the in-game tone is left in the mix, at half volume.
    const double ref = fullRms(kIngameFile, 800, 950);
    EXPECT_NEAR(rms(s, 100, 250), 0.5 * ref, 0.03 * ref);
    EXPECT_EQ(aud->activeSongId(), "ingame");
}

TEST_F(AudioManagerTest, AskingForTheActiveSongChangesNothing) {
    aud->startUp();
    advance(600);
    aud->playSong("title");
    // Read before any time passes: a song started afresh would show 0 here, as a song called back
    // in mid-fade does.
    EXPECT_EQ(volume("title"), 0.5);
    advance(800);
    EXPECT_EQ(volume("title"), 0.5);
    EXPECT_FALSE(paused("title"));
    EXPECT_EQ(timers.liveTimers(), 0);
}

TEST_F(AudioManagerTest, AskingAgainForAFadingSongCancelsItsPause) {
    aud->startUp();
    advance(600);
    aud->playSong("ingame");
    advance(300);
    // The title is 300 ms into its fade-out, with its pause due at 700. Left running, that timer
    // would silence the title 400 ms after it was called back.
    aud->playSong("title");
    EXPECT_EQ(volume("title"), 0.0) << "faded in again from silence";
    advance(1000);  // past the first fade-out's 700 ms
    EXPECT_FALSE(paused("title"));
    EXPECT_NEAR(volume("title"), 0.5, 1e-9);
    EXPECT_TRUE(paused("ingame"));
    EXPECT_EQ(volume("ingame"), 0.0);
}

TEST_F(AudioManagerTest, MusicOffIgnoresSongsUntilSwitchedOn) {
    settings.wantMusic = false;
    aud->startUp();
    EXPECT_EQ(aud->activeSongId(), "title");
    EXPECT_TRUE(silent(advance(300)));
    aud->playSong("ingame");
    // The refused song does not become the active one, so switching the music on later brings back
    // the title and not the last song asked for.
    EXPECT_EQ(aud->activeSongId(), "title");
    EXPECT_TRUE(paused("ingame"));
    EXPECT_TRUE(silent(advance(300)));

    settings.wantMusic = true;
    aud->reconfig();
    EXPECT_FALSE(paused("title"));
    EXPECT_TRUE(paused("ingame"));
    const auto s = advance(300);
    EXPECT_GT(rms(s, 100, 300), 0.01) << "the title is heard again";
}

TEST_F(AudioManagerTest, SoundsFollowTheSoundSetting) {
    aud->startUp();
    settings.wantSound = false;
    EXPECT_EQ(aud->playSound("jump"), std::nullopt);
    settings.wantSound = true;
    const auto ch = aud->playSound("jump");
    ASSERT_TRUE(ch);
    EXPECT_GT(*ch, 3) << "never a music channel";
    EXPECT_TRUE(aud->isPlaying(ch));

    // Switching sound off pauses the effect; on again, it goes on.
    settings.wantSound = false;
    // The effect is paused, not stopped: it keeps its channel, and the second reconfig() can take
    // it up again.
    aud->reconfig();
    EXPECT_TRUE(mixer->isChannelPaused(*ch));
    settings.wantSound = true;
    aud->reconfig();
    EXPECT_TRUE(aud->isPlaying(ch));
    EXPECT_FALSE(aud->isPlaying(std::nullopt));
}

TEST_F(AudioManagerTest, PauseAllSilencesEverythingAndResumeBringsBackTheActiveSongOnly) {
    aud->startUp();
    advance(600);
    const auto ch = aud->playSound("applause");
    ASSERT_TRUE(ch);
    aud->pauseAll();
    EXPECT_TRUE(silent(advance(200)));
    aud->resume();
    // The effect comes back along with the active song. The other two songs were paused before
    // pauseAll() and must stay so, which is why resume() cannot simply wake every channel.
    EXPECT_TRUE(aud->isPlaying(ch));
    EXPECT_FALSE(paused("title"));
    EXPECT_TRUE(paused("ingame") && paused("gameover"));
    EXPECT_GT(rms(advance(200), 50, 200), 0.01);
}

TEST_F(AudioManagerTest, UnknownIdsPlayNothingAndTraceOneLineEach) {
    aud->startUp();
    aud->playSong("fanfare");
    EXPECT_EQ(aud->playSound("boing"), std::nullopt);
    EXPECT_EQ(traces, (std::vector<std::string>{"AUD:playSong() failed to find id 'fanfare'",
                                                "AUD:playSound() failed to find id 'boing'"}));
    EXPECT_EQ(aud->activeSongId(), "title");
}

TEST_F(AudioManagerTest, AfterKillNothingPlays) {
    aud->startUp();
    advance(300);
    // Killed in the middle of the title's fade-in. The ids asked for next are known ones, so both
    // requests must be dropped without a trace line.
    aud->kill();
    aud->playSong("ingame");
    EXPECT_EQ(aud->playSound("jump"), std::nullopt);
    EXPECT_FALSE(mixer->isChannelActive(0));
    EXPECT_TRUE(silent(advance(200)));
    EXPECT_TRUE(traces.empty());
    EXPECT_EQ(timers.liveTimers(), 0);
}

TEST_F(AudioManagerTest, WithEveryEffectChannelBusyTheOldestEffectIsCutShort) {
    aud->startUp();
    std::vector<int> channels;
    // Songs hold channels 1 to 3, so 29 effects fill 4 to 32 exactly.
    for (int i = 0; i < 29; ++i) {
        const auto ch = aud->playSound("applause");
        ASSERT_TRUE(ch) << i;
        channels.push_back(*ch);
    }
    std::sort(channels.begin(), channels.end());
    EXPECT_EQ(channels.front(), 4);
    EXPECT_EQ(channels.back(), 32);
    // The effects last two seconds, so none has ended yet and a new sound can get a channel only
    // by taking one.
    advance(100);
    // The first two effects went to channels 4 and 5: they are given up in turn.
    EXPECT_EQ(aud->playSound("click"), 4);
    EXPECT_EQ(aud->playSound("click"), 5);
    EXPECT_EQ(aud->playSound("click"), 6);
    for (int ch = 4; ch <= 32; ++ch) EXPECT_TRUE(aud->isPlaying(ch)) << ch;
    EXPECT_FALSE(paused("title"));
}

// The browser sends the songs after the title: while they are on their way
// the songs wait, and each starts as it lands.
class AudioManagerLateSongsTest : public AudioManagerTest {
protected:
    void SetUp() override {
        AudioManagerTest::SetUp();
        fs::create_directories(dir_ / "later");
        // The songs leave after the base set-up has copied them but before startUp() is called, so
        // the manager starts without them.
        for (const char* f : kSongs) fs::rename(dir_ / f, dir_ / "later" / fs::path(f).filename());
        late.expect([] {});
        aud->setLateAssets(&late);
    }
    // The files go back before the arrival is announced: the manager loads them in response and
    // would find nothing if the order were turned round.
    void land() {
        for (const char* f : kSongs) fs::rename(dir_ / "later" / fs::path(f).filename(), dir_ / f);
        late.arrived();
        late.dispatch();
    }
    static constexpr const char* kSongs[] = {"media/zadudivo_title_44k_48kbps_mono.mp3",
                                             "media/zadudivo_ingame_44k_48kbps_mono.mp3",
                                             "media/zadudivo_awards_44k_48kbps_mono.mp3"};
    plat::LateAssets late;
};

TEST_F(AudioManagerLateSongsTest, TheTitleSongFadesInFromSilenceWhenItLands) {
    ::testing::internal::CaptureStderr();
    aud->startUp();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "") << "a song on its way is not an error";
    EXPECT_EQ(aud->activeSongId(), "title");
    EXPECT_TRUE(silent(advance(300)));
    EXPECT_TRUE(aud->playSound("click").has_value()) << "effects that are there play meanwhile";
    // Outlasts the click, so the mix is empty when the song lands and the levels below are the
    // title's alone.
    advance(2100);  // the click's two seconds
    land();
    const auto s = advance(900);
    const double full = rms(s, 600, 900);
    EXPECT_NEAR(full, 0.5 * fullRms(kTitleFile, 600, 900), 0.03 * full) << "at the music volume";
    EXPECT_LT(rms(s, 0, 40), 0.1 * full) << "fades in from silence";
    EXPECT_NEAR(rms(s, 230, 270) / full, 0.5, 0.05);
    EXPECT_TRUE(paused("gameover") && paused("ingame"));
    EXPECT_EQ(mixer->clipOn(channel("title")), kTitleFile);
}

// The song wanted when the files land is the one that starts: a change of
// song before, music switched off, or the app in the background.
TEST_F(AudioManagerLateSongsTest, TheSongThatShouldPlayIsTheOneThatStarts) {
    aud->startUp();
    aud->playSong("ingame");
    advance(1000);
    land();
    advance(900);
    EXPECT_FALSE(paused("ingame"));
    EXPECT_TRUE(paused("title") && paused("gameover"));
    EXPECT_EQ(mixer->clipOn(channel("ingame")), kIngameFile);
}

TEST_F(AudioManagerLateSongsTest, NothingStartsWhileSuspendedOrWithTheMusicOff) {
    aud->startUp();
    aud->pauseAll();
    land();
    EXPECT_TRUE(silent(advance(600))) << "suspended: silent until resumed";
    aud->resume();
    EXPECT_FALSE(silent(advance(600)));

    settings.wantMusic = false;
    // A second round with a new mixer and manager. copy_file() throws on an existing target, so
    // SetUp() cannot simply run again over the same media folder. The settings are not reset by
    // SetUp().
    TearDown();
    SetUp();
    settings.wantMusic = false;
    aud->startUp();
    land();
    EXPECT_TRUE(silent(advance(600))) << "music off";
}

// Effects that come later are decoded one a frame once they land, so no
// frame waits for all of them.
TEST_F(AudioManagerLateSongsTest, LateSoundsAreDecodedOneAFrame) {
    for (const char* name : {"jump", "badmove"})
        fs::rename(dir_ / "media" / (std::string(name) + "_44k_64kbps_mono.mp3"), dir_ / "later" / name);
    aud->startUp();
    EXPECT_FALSE(aud->playSound("jump").has_value());
    for (const char* name : {"jump", "badmove"})
        fs::rename(dir_ / "later" / name, dir_ / "media" / (std::string(name) + "_44k_64kbps_mono.mp3"));
    land();
    EXPECT_TRUE(aud->playSound("jump").has_value()) << "the first at once";
    EXPECT_FALSE(aud->playSound("badmove").has_value()) << "the next on the next frame";
    // One frame is enough: advance() runs the timers once, and the second effect must be decoded
    // by the end of it.
    advance(kFrameMs);
    EXPECT_TRUE(aud->playSound("badmove").has_value());
}
