/*
 * Answers each audio call at once without making a sound: loads give null handles, playing returns
 * 0, and no channel ever counts as active, playing or paused. The one thing it remembers is the
 * master volume.
 */
#pragma once
// An audio back end that plays nothing; stands in until the mixer is linked.
#include "platform/Audio.h"

namespace plat {

class SilentAudio : public Audio {
public:
    AudioHandle loadSound(const std::string&) override { return nullptr; }
    AudioHandle loadStream(const std::string&) override { return nullptr; }
    int reserveChannels(int n) override { return n; }
    int findFreeChannel(int) const override { return 0; }
    int play(const AudioHandle&, PlayOptions) override { return 0; }
    void pause(int) override {}
    void resume(int) override {}
    void stop(int) override {}
    void rewind(int) override {}
    // Channel 0 stands for the master volume, which reads back as set; a volume set on another
    // channel is dropped and reads back as 1.0.
    void setVolume(double v, int channel) override {
        if (channel == 0) master_ = v;
    }
    double getVolume(int channel) const override { return channel == 0 ? master_ : 1.0; }
    void fade(int, double, double) override {}
    bool isChannelActive(int) const override { return false; }
    bool isChannelPlaying(int) const override { return false; }
    bool isChannelPaused(int) const override { return false; }
    void render(float* out, int frames) override {
        for (int i = 0; i < frames; ++i) out[i] = 0;
    }
    // Nothing ever starts playing, so there is no completion to hand out.
    void dispatchCompletions() override {}

private:
    double master_ = 1.0;
};

}  // namespace plat
