/*
 * Mixes a fixed set of channels into one mono stream and tells the game when their clips end. Two
 * threads meet here: the frame thread plays, stops and fades, while the device thread enters
 * through pull and render, and mutex_ guards the channels, the master volume and the pending
 * completions they share. A channel that ends or is stopped puts its callback in pending_, and
 * nothing is called until dispatchCompletions runs. Without a device the mixer still works, and
 * render can be called directly for the samples.
 */
#include "platform/audio/ChannelMixer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "platform/audio/SoftClip.h"
#include "platform/audio/SoundClip.h"
#include "platform/audio/StreamClip.h"

namespace plat::audio {

namespace {

// Channels are numbered from 1 and stored from index 0. Number 0 is not a channel: the methods
// give it a meaning of their own, such as every channel or the master volume.
bool validChannel(int channel) { return channel >= 1 && channel <= Audio::kChannels; }

// At 44100 samples a second, 500 ms gives 22050 frames. Zero frames means no fade, or a change at
// once.
int64_t framesFor(double ms) {
    if (!(ms > 0)) return 0;  // also NaN
    return static_cast<int64_t>(std::llround(ms * Audio::kSampleRate / 1000.0));
}

}  // namespace

ChannelMixer::ChannelMixer(bool openDevice, std::string assetDir)
    : assetDir_(std::move(assetDir)), scratch_(kBlock) {
    // Must come before the device opens, because its thread may start queueing completions from
    // then on.
    makeRoom();
    if (!openDevice) return;
    std::string error;
    device_ = AudioDevice::open(&ChannelMixer::pull, this, error);
    if (!device_) std::cerr << "audio: no sound device (" << error << "); mixing offline\n";
}

void ChannelMixer::openDevice() {
    if (!deviceLater_) return;
    // Cleared before the attempt, so a device that fails to open is not tried again by the next
    // call.
    deviceLater_ = false;
    std::string error;
    device_ = AudioDevice::open(&ChannelMixer::pull, this, error);
    if (!device_) std::cerr << "audio: no sound device (" << error << "); mixing offline\n";
}

ChannelMixer::~ChannelMixer() {
    device_.reset();  // stop the device thread before the channels go
}

void ChannelMixer::pull(void* self, float* out, int frames) { static_cast<ChannelMixer*>(self)->render(out, frames); }

// Relative names are joined to the asset folder: "a.wav" under "assets" becomes "assets/a.wav".
// Absolute paths pass unchanged.
std::string ChannelMixer::resolve(const std::string& file) const {
    const std::filesystem::path path(file);
    if (path.is_absolute() || assetDir_.empty()) return path.string();
    return (std::filesystem::path(assetDir_) / path).string();
}

// The full path of an existing file, or empty with the reason in `error`.
std::string ChannelMixer::locate(const std::string& file, std::string& error) const {
    if (file.empty()) {
        error = "no file name";
        return {};
    }
    std::string path = resolve(file);
    std::error_code ec;
    // The error_code form does not throw, so an unreadable path counts as missing, and so does a
    // folder.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no such file " + path;
        return {};
    }
    return path;
}

bool ChannelMixer::hasFile(const std::string& file) const {
    std::string error;
    return !locate(file, error).empty();
}

AudioHandle ChannelMixer::loadSound(const std::string& file) {
    std::string error;
    const std::string path = locate(file, error);
    // When locate fails, the loader is skipped and the reason locate gave is the one printed.
    auto clip = path.empty() ? nullptr : SoundClip::load(file, path, error);
    if (!clip) std::cerr << "audio: cannot load sound '" << file << "': " << error << "\n";
    return clip;
}

AudioHandle ChannelMixer::loadStream(const std::string& file) {
    std::string error;
    const std::string path = locate(file, error);
    auto clip = path.empty() ? nullptr : StreamClip::open(file, path, error);
    if (!clip) std::cerr << "audio: cannot open song '" << file << "': " << error << "\n";
    return clip;
}

// Reserving affects only the automatic choice of a channel: with 2 reserved the search starts at
// 3. Sounds already on reserved channels play on, and play can still name such a channel.
int ChannelMixer::reserveChannels(int n) {
    std::lock_guard lock(mutex_);
    reserved_ = std::clamp(n, 0, kChannels);
    return reserved_;
}

int ChannelMixer::findFreeChannel(int minChannel) const {
    std::lock_guard lock(mutex_);
    return findFreeLocked(minChannel);
}

// The caller holds mutex_. A positive minChannel overrides the reservation, and one above
// kChannels finds nothing and gives 0.
int ChannelMixer::findFreeLocked(int minChannel) const {
    const int first = minChannel > 0 ? minChannel : reserved_ + 1;
    for (int ch = first; ch <= kChannels; ++ch)
        if (!channels_[ch - 1].active()) return ch;
    return 0;
}

// Returns the channel used, or 0 when nothing was started; in that case onComplete is never
// called. Channel 0 in the options means the first free unreserved one.
int ChannelMixer::play(const AudioHandle& clip, PlayOptions options) {
    if (!clip || options.channel < 0 || options.channel > kChannels) return 0;
    auto voice = clip->startVoice();  // before the lock: a song opens its file here
    if (!voice) return 0;
    std::lock_guard lock(mutex_);
    const int ch = options.channel > 0 ? options.channel : findFreeLocked(0);
    if (ch == 0) return 0;
    Channel& channel = channels_[ch - 1];
    // The old sound's callback is queued as not completed before start overwrites it.
    if (channel.active()) report(ch, channel.finish(), false);
    // The count is of repeats, so 2 plays the clip three times. Any negative value repeats
    // forever.
    channel.start(std::move(voice), options.loops < 0 ? -1 : options.loops, std::move(options.onComplete));
    clips_[ch - 1] = clip;
    if (const int64_t frames = framesFor(options.fadeInMs); frames > 0) channel.fadeIn(frames);
    makeRoom();
    return ch;
}

std::string ChannelMixer::clipOn(int channel) const {
    // Declared outside the locked block, so if this turns out to be the last reference, the clip
    // is destroyed after the lock is released.
    std::shared_ptr<AudioClip> clip;
    {
        std::lock_guard lock(mutex_);
        if (!validChannel(channel) || !channels_[channel - 1].active()) return {};
        clip = clips_[channel - 1].lock();
    }
    return clip ? clip->name() : std::string();
}

// The caller must hold mutex_. Numbers out of range are ignored.
template <typename F>
void ChannelMixer::forChannels(int channel, F&& f) {
    if (channel == 0) {
        for (int ch = 1; ch <= kChannels; ++ch) f(ch, channels_[ch - 1]);
    } else if (validChannel(channel)) {
        f(channel, channels_[channel - 1]);
    }
}

// Takes the lock itself, unlike forChannels, so its callers come without it.
template <typename P>
bool ChannelMixer::anyChannel(int channel, P&& p) const {
    std::lock_guard lock(mutex_);
    if (channel == 0) return std::any_of(std::begin(channels_), std::end(channels_), p);
    return validChannel(channel) && p(channels_[channel - 1]);
}

void ChannelMixer::pause(int channel) {
    std::lock_guard lock(mutex_);
    forChannels(channel, [](int, Channel& c) { c.pause(); });
}

void ChannelMixer::resume(int channel) {
    std::lock_guard lock(mutex_);
    forChannels(channel, [](int, Channel& c) { c.resume(); });
}

void ChannelMixer::stop(int channel) {
    std::lock_guard lock(mutex_);
    forChannels(channel, [this](int ch, Channel& c) {
        // Idle channels are skipped, so stopping twice does not report twice.
        if (c.active()) report(ch, c.finish(), false);
    });
    makeRoom();
}

void ChannelMixer::rewind(int channel) {
    std::lock_guard lock(mutex_);
    forChannels(channel, [](int, Channel& c) { c.rewind(); });
}

void ChannelMixer::setVolume(double volume, int channel) {
    // clamp would let NaN through, and it would then spoil the mixed samples.
    if (std::isnan(volume)) return;
    volume = std::clamp(volume, 0.0, 1.0);
    std::lock_guard lock(mutex_);
    // Channel 0 sets the master volume and leaves the channels' own volumes and fades alone.
    if (channel == 0) master_ = volume;
    else forChannels(channel, [volume](int, Channel& c) { c.setVolume(volume); });
}

double ChannelMixer::getVolume(int channel) const {
    std::lock_guard lock(mutex_);
    if (channel == 0) return master_;
    return validChannel(channel) ? channels_[channel - 1].volume() : 0.0;
}

void ChannelMixer::fade(int channel, double timeMs, double volume) {
    if (std::isnan(volume)) return;
    volume = std::clamp(volume, 0.0, 1.0);
    const int64_t frames = framesFor(timeMs);
    std::lock_guard lock(mutex_);
    // Here channel 0 fades every channel's own volume, not the master as in setVolume.
    forChannels(channel, [volume, frames](int, Channel& c) { c.fadeTo(volume, frames); });
}

bool ChannelMixer::isChannelActive(int channel) const {
    return anyChannel(channel, [](const Channel& c) { return c.active(); });
}

bool ChannelMixer::isChannelPlaying(int channel) const {
    return anyChannel(channel, [](const Channel& c) { return c.playing(); });
}

bool ChannelMixer::isChannelPaused(int channel) const {
    return anyChannel(channel, [](const Channel& c) { return c.paused(); });
}

void ChannelMixer::report(int channel, Channel::Completion callback, bool completed) {
    // Empty callbacks are dropped here, so dispatchCompletions can call what it finds without a
    // test.
    if (callback) pending_.push_back({std::move(callback), channel, completed});
}

// Keeps room in the queue for one completion from every channel, so the
// audio thread never grows it: a channel ends at most once per play, and
// plays happen here on the frame thread.
void ChannelMixer::makeRoom() {
    const size_t need = pending_.size() + kChannels;
    // At least doubling the capacity keeps a growing backlog from reallocating on each play.
    if (pending_.capacity() < need) pending_.reserve(std::max(need, 2 * pending_.capacity()));
}

void ChannelMixer::render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::lock_guard lock(mutex_);
    // scratch_ holds one block, so a longer request is cut up: two and a half blocks become two
    // full ones and a half. The lock is held throughout, so volume changes take effect between
    // calls.
    for (int done = 0; done < frames; done += kBlock) mixBlock(out + done, std::min(kBlock, frames - done));
}

void ChannelMixer::mixBlock(float* out, int frames) {
    // Channels add to the buffer, so it must start silent.
    std::fill(out, out + frames, 0.0f);
    for (int ch = 1; ch <= kChannels; ++ch) {
        Channel& channel = channels_[ch - 1];
        if (channel.mix(out, scratch_.data(), frames)) report(ch, channel.finish(), true);
    }
    const float master = static_cast<float>(master_);
    // The master volume is applied to the sum before clipping, so turning it down also eases the
    // clipping.
    for (int i = 0; i < frames; ++i) out[i] = softClip(out[i] * master);
}

void ChannelMixer::dispatchCompletions() {
    // A callback may play, stop or dispatch again, so none runs under the
    // lock. If one throws, the rest wait for the next dispatch.
    if (delivered_ >= delivering_.size()) {
        delivering_.clear();
        delivered_ = 0;
        std::lock_guard lock(mutex_);
        // pending_ receives the emptied vector, whose capacity may be too small, so makeRoom must
        // run before the lock is released.
        delivering_.swap(pending_);
        makeRoom();
    }
    while (delivered_ < delivering_.size()) {
        // The item is moved out and counted before the call. A callback that throws is therefore
        // not run again, and one that dispatches again continues with the next item, even if that
        // clears delivering_.
        Pending item = std::move(delivering_[delivered_++]);
        item.callback(item.channel, item.completed);
    }
}

}  // namespace plat::audio
