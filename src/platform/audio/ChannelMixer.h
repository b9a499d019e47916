#pragma once
// The platform's audio: 32 channels mixed to mono float at 44100 Hz. All
// state sits behind one mutex, because the sound device's thread renders
// while the frame thread plays, pauses and fades. Rendering allocates
// nothing: completion callbacks are moved into a queue whose room is made
// on the frame thread, and finished voices are freed on the next play.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Channel.h"

namespace plat::audio {

class ChannelMixer final : public Audio {
public:
    ChannelMixer(bool openDevice, std::string assetDir);
    ~ChannelMixer() override;
    ChannelMixer(const ChannelMixer&) = delete;
    ChannelMixer& operator=(const ChannelMixer&) = delete;

    AudioHandle loadSound(const std::string& file) override;
    AudioHandle loadStream(const std::string& file) override;

    int reserveChannels(int n) override;
    int findFreeChannel(int minChannel = 0) const override;

    int play(const AudioHandle& clip, PlayOptions options = {}) override;
    void pause(int channel) override;
    void resume(int channel) override;
    void stop(int channel) override;
    void rewind(int channel) override;
    void setVolume(double volume, int channel) override;
    double getVolume(int channel) const override;
    void fade(int channel, double timeMs, double volume) override;
    bool isChannelActive(int channel) const override;
    bool isChannelPlaying(int channel) const override;
    bool isChannelPaused(int channel) const override;
    std::string clipOn(int channel) const override;
    bool hasFile(const std::string& file) const override;

    void render(float* out, int frames) override;
    void dispatchCompletions() override;
    bool hasDevice() const override { return device_ != nullptr || deviceLater_; }
    // Leaves the device (if none is open yet) for openDevice().
    void openDeviceLater() { deviceLater_ = !device_; }
    void openDevice() override;

private:
    struct Pending {
        Channel::Completion callback;
        int channel;
        bool completed;
    };
    static constexpr int kBlock = 1024;  // frames mixed per pass

    static void pull(void* self, float* out, int frames);
    std::string resolve(const std::string& file) const;
    std::string locate(const std::string& file, std::string& error) const;
    int findFreeLocked(int minChannel) const;
    template <typename F> void forChannels(int channel, F&& f);
    template <typename P> bool anyChannel(int channel, P&& p) const;
    void report(int channel, Channel::Completion callback, bool completed);
    void makeRoom();
    void mixBlock(float* out, int frames);

    std::string assetDir_;
    mutable std::mutex mutex_;
    Channel channels_[kChannels];
    std::weak_ptr<AudioClip> clips_[kChannels];  // what each channel was last started with
    int reserved_ = 0;
    double master_ = 1.0;
    std::vector<float> scratch_;
    std::vector<Pending> pending_;     // filled under the mutex
    std::vector<Pending> delivering_;  // frame thread only
    size_t delivered_ = 0;
    bool deviceLater_ = false;
    std::unique_ptr<AudioDevice> device_;  // last: opened once the rest is ready
};

}  // namespace plat::audio
