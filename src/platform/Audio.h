#pragma once
// The audio mixer: 32 channels numbered from 1. Sounds (MP3 or WAV) are
// decoded into memory once, when loaded; songs (MP3) are streamed, decoded as they play, so two songs can
// sound together during a cross-fade. The mixer can run on the sound device
// or be rendered offline into a buffer (tests check fades on the samples).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config.h"

namespace plat {

class AudioClip;  // a loaded sound or an opened stream
using AudioHandle = std::shared_ptr<AudioClip>;

struct PlayOptions {
    int channel = 0;   // 0: the first free unreserved channel
    int loops = 0;     // 0: play once; -1: loop forever; n: n extra times
    double fadeInMs = 0;
    std::function<void(int channel, bool completed)> onComplete = {};  // on the frame thread
};

class Audio {
public:
    static constexpr int kChannels = 32;
    static constexpr int kSampleRate = config::kAudioRate;

    virtual ~Audio() = default;

    virtual AudioHandle loadSound(const std::string& file) = 0;   // nullptr when missing
    virtual AudioHandle loadStream(const std::string& file) = 0;  // nullptr when missing
    // Whether the file is there to load (says nothing of what it holds).
    virtual bool hasFile(const std::string& file) const = 0;

    // Channels 1..n are kept out of automatic channel choice.
    virtual int reserveChannels(int n) = 0;
    // The lowest free channel at or above minChannel (default: first
    // unreserved); 0 when none.
    virtual int findFreeChannel(int minChannel = 0) const = 0;

    // Starts the clip; returns the channel, or 0 when it could not play.
    virtual int play(const AudioHandle& clip, PlayOptions options = {}) = 0;
    // Channel 0 means every channel.
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void stop(int channel) = 0;
    virtual void rewind(int channel) = 0;
    virtual void setVolume(double volume, int channel) = 0;  // channel 0: master
    virtual double getVolume(int channel) const = 0;         // channel 0: master
    // Moves a channel's volume (channel 0: every channel's) to `volume` over
    // timeMs, linearly and exact to the sample.
    virtual void fade(int channel, double timeMs, double volume) = 0;
    // Channel 0 asks whether any channel is so.
    virtual bool isChannelActive(int channel) const = 0;   // playing or paused
    virtual bool isChannelPlaying(int channel) const = 0;
    virtual bool isChannelPaused(int channel) const = 0;
    // The file of the clip a channel plays or holds paused; empty when idle.
    virtual std::string clipOn(int /*channel*/) const { return {}; }

    // Mixes `frames` mono frames at 44100 Hz into out. When the mixer opened
    // a sound device, the device's thread calls it; otherwise the owner does.
    virtual void render(float* out, int frames) = 0;
    // True when a sound device pulls the samples itself. Otherwise time in
    // the mixer moves only as the owner renders (kSampleRate / 30 frames per
    // frame keeps fades and completions in step with the frame clock).
    // A device left for later (see DeviceOpen::Later) counts: until it opens
    // the mix stands still, as on a sound card that has not started.
    virtual bool hasDevice() const { return false; }
    // Opens the device that was left for later; nothing otherwise.
    virtual void openDevice() {}
    // Delivers completion callbacks on the frame thread.
    virtual void dispatchCompletions() = 0;
};

}  // namespace plat
