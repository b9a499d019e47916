#pragma once
// One of the mixer's channels: the voice it plays, its loop count, its volume
// and a running fade. Time on a channel is counted in samples, so a fade is
// exact to the sample. A fade moves while the channel plays or is idle and
// holds while it is paused, so a resumed channel carries on unchanged.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/Voice.h"

namespace plat::audio {

class Channel {
public:
    using Completion = std::function<void(int channel, bool completed)>;

    // Replaces whatever played before (the caller reports that as stopped).
    void start(std::unique_ptr<Voice> voice, int loops, Completion onComplete);
    // Ends playback and hands back the callback to report; the voice is kept
    // until the next start so the audio thread never frees memory.
    Completion finish();

    bool active() const { return state_ != State::Idle; }
    bool playing() const { return state_ == State::Playing; }
    bool paused() const { return state_ == State::Paused; }
    void pause();
    void resume();
    void rewind();

    double volume() const { return volume_; }
    void setVolume(double volume);             // also ends a running fade
    void fadeTo(double volume, int64_t frames);  // frames <= 0: at once
    // A fade up from silence to the channel's volume (or its fade target).
    void fadeIn(int64_t frames);

    // Adds `frames` samples of this channel into `out`, using `scratch` (at
    // least `frames` long). Returns true when the clip has ended.
    bool mix(float* out, float* scratch, int frames);

private:
    enum class State { Idle, Playing, Paused };

    int fill(float* scratch, int frames, bool& ended);
    void applyVolume(const float* in, float* out, int frames);
    void advanceFade(int64_t frames);

    std::unique_ptr<Voice> voice_;
    State state_ = State::Idle;
    int loopsLeft_ = 0;  // negative: forever
    Completion onComplete_;

    double volume_ = 1.0;
    double fadeFrom_ = 0, fadeTo_ = 0;
    int64_t fadeFrames_ = 0;   // 0: no fade running
    int64_t fadeElapsed_ = 0;
};

}  // namespace plat::audio
