// The game's own songs and sounds go through the mixer as they are: each
// loads, and plays as mono 44100 Hz with sound in it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AudioFixture.h"
#include "platform/audio/Mixer.h"

namespace {

// Loads the listed songs as streams and the effects as sounds, and plays each on channel 1 of a
// mixer without a device. A clip passes when its first second peaks above 0.05 of full scale, so a
// file that loads but decodes to silence still fails.
TEST(GameMediaTest, EverySongAndSoundLoadsAndSounds) {
    auto mixer = plat::createMixer(false, VELLORA_ASSET_DIR);
    const char* songs[] = {"media/zadudivo_awards_44k_48kbps_mono.mp3", "media/zadudivo_ingame_44k_48kbps_mono.mp3",
                           "media/zadudivo_title_44k_48kbps_mono.mp3"};
    const char* sounds[] = {"media/menuclick_44k_64kbps_mono.mp3", "media/applause_44k_64kbps_mono.mp3",
                            "media/tahdah_44k_64kbps_mono.mp3",    "media/camera_44k_64kbps_mono.mp3",
                            "media/jump_44k_64kbps_mono.mp3",      "media/badmove_44k_64kbps_mono.mp3",
                            "media/question_44k_64kbps_mono.mp3",  "media/victory_44k_64kbps_mono.mp3"};
    auto loudest = [&](const plat::AudioHandle& clip) {
        // One mixer serves the whole list, and a song outlasts the second rendered here; without
        // this stop the previous clip could be measured again.
        mixer->stop(0);
        mixer->play(clip, audiotest::opts(1));
        // A clip shorter than these 44100 frames just ends in silence, which cannot lower the
        // peak.
        const auto out = audiotest::render(*mixer, 44100);
        float peak = 0;
        for (float s : out) peak = std::max(peak, std::fabs(s));
        return peak;
    };
    for (const char* file : songs) {
        auto clip = mixer->loadStream(file);
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_GT(loudest(clip), 0.05f) << file;
    }
    for (const char* file : sounds) {
        auto clip = mixer->loadSound(file);
        ASSERT_NE(clip, nullptr) << file;
        EXPECT_GT(loudest(clip), 0.05f) << file;
    }
}

}  // namespace
