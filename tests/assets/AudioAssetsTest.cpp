// Every song and sound the audio manager loads must exist under its exact
// name, in the format the mixer expects. The files are read by hand here so
// the test trusts no decoder: RIFF chunks for the effects, MPEG frame headers
// and the LAME tag for the songs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kMediaDir = std::string(VELLORA_ASSET_DIR) + "/media/";

struct AudioFile {
    const char* id;
    const char* file;
};

const AudioFile kSongs[] = {
    {"gameover", "zadudivo_awards_44k_48kbps_mono.mp3"},
    {"ingame", "zadudivo_ingame_44k_48kbps_mono.mp3"},
    {"title", "zadudivo_title_44k_48kbps_mono.mp3"},
};

const AudioFile kSounds[] = {
    {"click", "menuclick_44k_16b_mono.wav"},
    {"applause", "applause_44k_16b_mono.wav"},
    {"tahdah", "tahdah_44k_16b_mono.wav"},
    {"camera", "camera_44k_16b_mono.wav"},
    {"jump", "jump_44k_16b_mono.wav"},
    {"badmove", "badmove_44k_16b_mono.wav"},
    {"question", "question_44k_16b_mono.wav"},
    {"victory", "victory_44k_16b_mono.wav"},
};

using Bytes = std::vector<std::uint8_t>;

bool readAll(const std::string& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::uint32_t le32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t le16(const Bytes& b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t be32(const Bytes& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}
bool tagAt(const Bytes& b, std::size_t at, const char* tag) {
    for (std::size_t i = 0; tag[i]; ++i)
        if (at + i >= b.size() || b[at + i] != std::uint8_t(tag[i])) return false;
    return true;
}

// ------------------------------------------------------------------ WAV

struct Wav {
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0, byteRate = 0;
    std::vector<std::int16_t> samples;
};

// Walks the RIFF chunks; fails on anything a strict reader would refuse.
::testing::AssertionResult parseWav(const Bytes& b, Wav& wav) {
    if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE"))
        return ::testing::AssertionFailure() << "not a RIFF/WAVE file";
    if (le32(b, 4) + 8 != b.size())
        return ::testing::AssertionFailure() << "RIFF size " << le32(b, 4) + 8
                                             << " but file has " << b.size() << " bytes";
    bool haveFmt = false, haveData = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        std::uint32_t size = le32(b, at + 4);
        std::size_t body = at + 8;
        if (body + size > b.size())
            return ::testing::AssertionFailure() << "chunk runs past the end";
        if (tagAt(b, at, "fmt ")) {
            if (size < 16) return ::testing::AssertionFailure() << "short fmt chunk";
            wav.format = le16(b, body);
            wav.channels = le16(b, body + 2);
            wav.rate = le32(b, body + 4);
            wav.byteRate = le32(b, body + 8);
            wav.blockAlign = le16(b, body + 12);
            wav.bits = le16(b, body + 14);
            haveFmt = true;
        } else if (tagAt(b, at, "data")) {
            if (!haveFmt) return ::testing::AssertionFailure() << "data before fmt";
            wav.samples.resize(size / 2);
            for (std::size_t i = 0; i < wav.samples.size(); ++i)
                wav.samples[i] = std::int16_t(le16(b, body + 2 * i));
            haveData = true;
        }
        at = body + size + (size & 1);
    }
    if (!haveFmt || !haveData) return ::testing::AssertionFailure() << "missing fmt or data";
    return ::testing::AssertionSuccess();
}

TEST(AudioAssets, SoundsAre44kHz16BitMonoPcm) {
    for (const auto& s : kSounds) {
        SCOPED_TRACE(std::string(s.id) + ": " + s.file);
        Bytes bytes;
        ASSERT_TRUE(readAll(kMediaDir + s.file, bytes)) << "missing file";
        Wav wav;
        ASSERT_TRUE(parseWav(bytes, wav));
        EXPECT_EQ(wav.format, 1) << "not integer PCM";
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 44100u);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.blockAlign, 2);
        EXPECT_EQ(wav.byteRate, 88200u);
        // Long enough to hear, short enough to stay an effect.
        EXPECT_GE(wav.samples.size(), 44100u / 50);
        EXPECT_LE(wav.samples.size(), 44100u * 6);
    }
}

// A player hears what a header cannot show: clipping, and a click when an
// effect starts or stops on a non-zero sample.
TEST(AudioAssets, SoundsHaveHeadroomAndQuietEnds) {
    const int kMinusOneDbfs = 29204;  // 32767 * 10^(-1/20)
    const int kEdge = 328;            // 1% of full scale
    for (const auto& s : kSounds) {
        SCOPED_TRACE(std::string(s.id) + ": " + s.file);
        Bytes bytes;
        ASSERT_TRUE(readAll(kMediaDir + s.file, bytes));
        Wav wav;
        ASSERT_TRUE(parseWav(bytes, wav));
        ASSERT_GT(wav.samples.size(), 200u);
        int peak = 0;
        for (auto v : wav.samples) peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(peak, kMinusOneDbfs) << "peak above -1 dBFS";
        EXPECT_GE(peak, 32767 / 10) << "far too quiet to be heard over the music";
        EXPECT_LE(std::abs(int(wav.samples.front())), kEdge);
        for (std::size_t i = wav.samples.size() - 88; i < wav.samples.size(); ++i)
            ASSERT_LE(std::abs(int(wav.samples[i])), kEdge) << "no fade at sample " << i;
    }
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
// other frame must be MPEG-1 Layer III, 44.1 kHz, 48 kbit/s, mono.
::testing::AssertionResult parseMp3(const Bytes& b, Mp3& mp3) {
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
            if (kBitrates[h.bitrateIndex] != 48)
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
        ASSERT_TRUE(parseMp3(bytes, mp3));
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

}  // namespace
