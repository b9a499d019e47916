// Every song and sound the audio manager loads must exist under its exact
// name, in the format the mixer expects. The MPEG frame headers and the LAME
// tag are read by hand here, so the format checks trust no decoder; the
// effects are then decoded by the mixer, as the game plays them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"

namespace {

const std::string kMediaDir = std::string(VELLORA_ASSET_DIR) + "/media/";

struct AudioFile {
    const char* id;
    const char* file;
    int samples = 0;  // effects: the length synthesised, to the sample
};

const AudioFile kSongs[] = {
    {"gameover", "zadudivo_awards_44k_48kbps_mono.mp3"},
    {"ingame", "zadudivo_ingame_44k_48kbps_mono.mp3"},
    {"title", "zadudivo_title_44k_48kbps_mono.mp3"},
};

const AudioFile kSounds[] = {
    {"click", "menuclick_44k_64kbps_mono.mp3", 4410},     // 0.10 s
    {"applause", "applause_44k_64kbps_mono.mp3", 147402}, // 3.34 s
    {"tahdah", "tahdah_44k_64kbps_mono.mp3", 76602},      // 1.74 s
    {"camera", "camera_44k_64kbps_mono.mp3", 9719},       // 0.22 s
    {"jump", "jump_44k_64kbps_mono.mp3", 10721},          // 0.24 s
    {"badmove", "badmove_44k_64kbps_mono.mp3", 19883},    // 0.45 s
    {"question", "question_44k_64kbps_mono.mp3", 27674},  // 0.63 s
    {"victory", "victory_44k_64kbps_mono.mp3", 126225},   // 2.86 s
};

using Bytes = std::vector<std::uint8_t>;

bool readAll(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
bool tagAt(const Bytes& b, std::size_t at, const char* tag) {
    for (std::size_t i = 0; tag[i]; ++i)
        if (at + i >= b.size() || b[at + i] != std::uint8_t(tag[i])) return false;
    return true;
}

// ------------------------------------------------------------------ MP3

struct FrameHeader {
    int version = 0;   // 3 = MPEG-1
    int layer = 0;     // 1 = Layer III
    int bitrateIndex = 0;
    int rateIndex = 0;
    int padding = 0;
    int mode = 0;      // 3 = single channel
};

bool parseHeader(const Bytes& b, std::size_t at, FrameHeader& h) {
    if (at + 4 > b.size() || b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return false;
    h.version = (b[at + 1] >> 3) & 3;
    h.layer = (b[at + 1] >> 1) & 3;
    h.bitrateIndex = b[at + 2] >> 4;
    h.rateIndex = (b[at + 2] >> 2) & 3;
    h.padding = (b[at + 2] >> 1) & 1;
    h.mode = b[at + 3] >> 6;
    return true;
}

// MPEG-1 Layer III, kbit/s by index.
const int kBitrates[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};

std::size_t frameBytes(const FrameHeader& h) {
    return std::size_t(144 * kBitrates[h.bitrateIndex] * 1000 / 44100 + h.padding);
}

struct Mp3 {
    int audioFrames = 0;
    std::uint32_t taggedFrames = 0;
    int delay = -1, padding = -1;
    bool tag = false;
};

// Walks every frame. The first may be the Xing/Info tag frame that LAME
// writes: it holds no audio and, in its LAME extension, the encoder delay and
// padding a gapless decoder trims so the loop joins without a gap. Every
// other frame must be MPEG-1 Layer III, 44.1 kHz, `kbps` kbit/s, mono.
::testing::AssertionResult parseMp3(const Bytes& b, Mp3& mp3, int kbps) {
    std::size_t at = 0;
    if (tagAt(b, 0, "ID3") && b.size() > 10)
        at = 10 + ((b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F));
    bool first = true;
    while (at < b.size()) {
        if (b.size() - at == 128 && tagAt(b, at, "TAG")) break;  // trailing ID3v1
        FrameHeader h;
        if (!parseHeader(b, at, h))
            return ::testing::AssertionFailure() << "lost frame sync at byte " << at;
        if (h.version != 3) return ::testing::AssertionFailure() << "not MPEG-1 at byte " << at;
        if (h.layer != 1) return ::testing::AssertionFailure() << "not Layer III at byte " << at;
        if (h.rateIndex != 0) return ::testing::AssertionFailure() << "not 44100 Hz at byte " << at;
        if (h.mode != 3) return ::testing::AssertionFailure() << "not mono at byte " << at;
        if (kBitrates[h.bitrateIndex] == 0)
            return ::testing::AssertionFailure() << "bad bit rate index at byte " << at;
        const std::size_t side = at + 4 + 17;  // MPEG-1 mono side information
        if (first && (tagAt(b, side, "Xing") || tagAt(b, side, "Info"))) {
            mp3.tag = true;
            std::uint32_t flags = be32(b, side + 4);
            std::size_t p = side + 8;
            if (flags & 1) { mp3.taggedFrames = be32(b, p); p += 4; }
            if (flags & 2) p += 4;
            if (flags & 4) p += 100;
            if (flags & 8) p += 4;
            if (tagAt(b, p, "LAME") && p + 24 <= b.size()) {
                mp3.delay = (b[p + 21] << 4) | (b[p + 22] >> 4);
                mp3.padding = ((b[p + 22] & 0x0F) << 8) | b[p + 23];
            }
        } else {
            if (kBitrates[h.bitrateIndex] != kbps)
                return ::testing::AssertionFailure()
                       << kBitrates[h.bitrateIndex] << " kbit/s frame at byte " << at;
            ++mp3.audioFrames;
        }
        first = false;
        at += frameBytes(h);
    }
    if (at > b.size()) return ::testing::AssertionFailure() << "last frame cut short";
    return ::testing::AssertionSuccess();
}

TEST(AudioAssets, SongsAre48kbpsMonoMp3AndLoopGaplessly) {
    for (const auto& s : kSongs) {
        SCOPED_TRACE(std::string(s.id) + ": " + s.file);
        Bytes bytes;
        ASSERT_TRUE(readAll(kMediaDir + s.file, bytes)) << "missing file";
        Mp3 mp3;
        ASSERT_TRUE(parseMp3(bytes, mp3, 48));
        ASSERT_TRUE(mp3.tag) << "no Xing/Info tag frame";
        EXPECT_EQ(mp3.taggedFrames, std::uint32_t(mp3.audioFrames)) << "stream truncated";
        // Without the delay and padding a decoder cannot trim the encoder's
        // silence and every repeat of the loop would stutter.
        ASSERT_GT(mp3.delay, 0) << "no LAME delay/padding";
        ASSERT_GE(mp3.padding, 0);
        EXPECT_LT(mp3.delay + mp3.padding, 3 * 1152);
        const double seconds = (mp3.audioFrames * 1152.0 - mp3.delay - mp3.padding) / 44100.0;
        EXPECT_GE(seconds, 8.0);
        EXPECT_LE(seconds, 90.0);
    }
}

// Effects are MP3 at 64 kbit/s with the LAME tag, so a gapless decoder
// gives back exactly the samples synthesised: the tag's length is the
// effect's length.
TEST(AudioAssets, SoundsAre64kbpsMonoMp3OfTheirExactLength) {
    for (const auto& s : kSounds) {
        SCOPED_TRACE(std::string(s.id) + ": " + s.file);
        Bytes bytes;
        ASSERT_TRUE(readAll(kMediaDir + s.file, bytes)) << "missing file";
        Mp3 mp3;
        ASSERT_TRUE(parseMp3(bytes, mp3, 64));
        ASSERT_TRUE(mp3.tag) << "no Xing/Info tag frame";
        EXPECT_EQ(mp3.taggedFrames, std::uint32_t(mp3.audioFrames)) << "stream truncated";
        ASSERT_GT(mp3.delay, 0) << "no LAME delay/padding";
        EXPECT_EQ(mp3.audioFrames * 1152 - mp3.delay - mp3.padding, s.samples);
        // Stored compressed: at most a tenth of the 16-bit PCM it decodes to.
        EXPECT_LE(bytes.size(), std::size_t(s.samples) * 2 / 10 + 1200);
    }
}

// Decoded by the mixer as the game plays them: each lasts exactly its
// length (the channel is busy on its last sample and free after it), and a
// player hears no clipping and no click where it stops.
TEST(AudioAssets, SoundsDecodeToTheirLengthWithHeadroomAndQuietEnds) {
    const float kMinusOneDbfs = 0.891f;
    const float kEdge = 0.01f;   // 1% of full scale at the end
    const float kStart = 0.03f;  // the codec spreads an attack a little before it
    auto mixer = plat::createMixer(false, VELLORA_ASSET_DIR);
    for (const auto& s : kSounds) {
        SCOPED_TRACE(std::string(s.id) + ": " + s.file);
        auto clip = mixer->loadSound(std::string("media/") + s.file);
        ASSERT_NE(clip, nullptr);
        plat::PlayOptions once;
        once.channel = 5;
        ASSERT_EQ(mixer->play(clip, once), 5);
        std::vector<float> out(std::size_t(s.samples) - 1);
        mixer->render(out.data(), int(out.size()));
        EXPECT_TRUE(mixer->isChannelActive(5)) << "ended before its last sample";
        float last = 0, after = 1;
        mixer->render(&last, 1);
        mixer->render(&after, 1);
        EXPECT_FALSE(mixer->isChannelActive(5)) << "still playing after its length";
        EXPECT_EQ(after, 0.0f);
        out.push_back(last);
        float peak = 0;
        for (float v : out) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, kMinusOneDbfs) << "peak above -1 dBFS";
        EXPECT_GE(peak, 0.1f) << "far too quiet to be heard over the music";
        EXPECT_LE(std::fabs(out.front()), kStart);
        for (std::size_t i = out.size() - 88; i < out.size(); ++i)
            ASSERT_LE(std::fabs(out[i]), kEdge) << "no fade at sample " << i;
    }
}

}  // namespace
