#include "platform/audio/Channel.h"

#include <algorithm>

namespace plat::audio {

void Channel::start(std::unique_ptr<Voice> voice, int loops, Completion onComplete) {
    voice_ = std::move(voice);
    loopsLeft_ = loops;
    onComplete_ = std::move(onComplete);
    state_ = voice_ ? State::Playing : State::Idle;
}

Channel::Completion Channel::finish() {
    state_ = State::Idle;
    return std::move(onComplete_);
}

void Channel::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void Channel::resume() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void Channel::rewind() {
    if (active() && voice_) voice_->rewind();
}

void Channel::setVolume(double volume) {
    volume_ = volume;
    fadeFrames_ = 0;
}

void Channel::fadeTo(double volume, int64_t frames) {
    if (frames <= 0) {
        setVolume(volume);
        return;
    }
    fadeFrom_ = volume_;
    fadeTo_ = volume;
    fadeFrames_ = frames;
    fadeElapsed_ = 0;
}

void Channel::fadeIn(int64_t frames) {
    const double target = fadeFrames_ > 0 ? fadeTo_ : volume_;
    volume_ = 0;
    fadeTo(target, frames);
}

bool Channel::mix(float* out, float* scratch, int frames) {
    if (state_ == State::Paused) return false;
    int played = 0;
    bool ended = false;
    if (state_ == State::Playing) {
        played = fill(scratch, frames, ended);
        applyVolume(scratch, out, played);
    }
    advanceFade(frames - played);  // the rest of the block passes in silence
    return ended;
}

// Reads the voice, going round again while loops remain. A clip that yields
// nothing right after a rewind ends, so an empty clip cannot spin forever.
int Channel::fill(float* scratch, int frames, bool& ended) {
    int filled = 0;
    bool freshPass = false;
    while (filled < frames) {
        const int got = voice_->read(scratch + filled, frames - filled);
        filled += got;
        if (filled == frames) break;
        if (loopsLeft_ == 0 || (freshPass && got == 0) || !voice_->rewind()) {
            ended = true;
            break;
        }
        if (loopsLeft_ > 0) --loopsLeft_;
        freshPass = true;
    }
    return filled;
}

// The volume of sample k of a fade is from + (to - from) * k / length, so the
// sample at the fade's length has exactly the target volume.
void Channel::applyVolume(const float* in, float* out, int frames) {
    int i = 0;
    while (i < frames && fadeFrames_ > 0) {
        volume_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<double>(fadeElapsed_) / fadeFrames_;
        out[i] += in[i] * static_cast<float>(volume_);
        ++i;
        advanceFade(1);
    }
    const float v = static_cast<float>(volume_);
    for (; i < frames; ++i) out[i] += in[i] * v;
}

void Channel::advanceFade(int64_t frames) {
    if (fadeFrames_ <= 0 || frames <= 0) return;
    fadeElapsed_ += frames;
    if (fadeElapsed_ >= fadeFrames_) {
        volume_ = fadeTo_;
        fadeFrames_ = 0;
    } else {
        volume_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * static_cast<double>(fadeElapsed_) / fadeFrames_;
    }
}

}  // namespace plat::audio
