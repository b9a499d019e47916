/*
 * Plays looping songs on channels 1 up to the number of songs and one-shot effects on the channels
 * above them. startUp() fixes that split by defining the songs and sounds before anything is
 * loaded. Songs are started paused, so playSong() only has to resume one channel and fade another
 * out. Files still on their way are picked up by one shared listener, which ends in
 * loadLateFiles(). Settings are asked for again at each request, and activeSongId_ remembers what
 * should be heard while music is off or suspended.
 */
#include "core/AudioManager.h"

#include <utility>

#include "core/UserData.h"
#include "core/Utility.h"
#include "platform/Engine.h"

std::unique_ptr<AudioManager> AUD;

namespace {

struct Definition {
    const char* id;
    const char* filename;
};

// The order decides the channels: preloadSongs() gives gameover channel 1, ingame 2 and title 3,
// so effects start at channel 4.
constexpr Definition kSongs[] = {
    {"gameover", "media/zadudivo_awards_44k_48kbps_mono.mp3"},
    {"ingame", "media/zadudivo_ingame_44k_48kbps_mono.mp3"},
    {"title", "media/zadudivo_title_44k_48kbps_mono.mp3"},
};

constexpr Definition kSounds[] = {
    {"click", "media/menuclick_44k_64kbps_mono.mp3"},
    {"applause", "media/applause_44k_64kbps_mono.mp3"},
    {"tahdah", "media/tahdah_44k_64kbps_mono.mp3"},
    {"camera", "media/camera_44k_64kbps_mono.mp3"},
    {"jump", "media/jump_44k_64kbps_mono.mp3"},
    {"badmove", "media/badmove_44k_64kbps_mono.mp3"},
    {"question", "media/question_44k_64kbps_mono.mp3"},
    {"victory", "media/victory_44k_64kbps_mono.mp3"},
};

}  // namespace

std::unique_ptr<AudioManager> AudioManager::createForEngine() {
    plat::Engine* e = plat::engine();
    if (!e) return nullptr;
    // Both looked up at every request: the user data and the trace log are
    // published after the audio manager.
    SettingsSource settings = []() -> std::optional<AudioSettings> {
        // Without user data the caller gets no settings, and playSong() and playSound() then do
        // nothing, as if both were switched off.
        if (!USR || !USR->data) return std::nullopt;
        return AudioSettings{USR->data->wantMusic, USR->data->wantSound};
    };
    TraceFn trace = [](const std::string& tag, const std::string& message) {
        if (UTL) UTL->trace(tag, message);
    };
    auto manager = std::make_unique<AudioManager>(e->audio(), e->timers(), std::move(settings), std::move(trace));
    manager->setLateAssets(&e->lateAssets());
    return manager;
}

AudioManager::AudioManager(plat::Audio& audio, plat::Timers& timers, SettingsSource settings, TraceFn trace)
    : audio_(audio), timers_(timers), settings_(std::move(settings)), trace_(std::move(trace)) {}

AudioManager::~AudioManager() {
    if (late_ && lateListener_) late_->cancel(lateListener_);
    if (lateTimer_) timers_.cancel(lateTimer_);
}

void AudioManager::defineSong(const std::string& id, const std::string& filename) {
    // The channel stays 0 until preloadSongs() assigns one. Adding a song also raises
    // musicChannels() and with it the first effect channel, so songs must be defined before
    // effects are played.
    if (alive_) songs_.push_back(Song{id, filename, nullptr, 0, 0});
}

void AudioManager::defineSound(const std::string& id, const std::string& filename) {
    if (alive_) sounds_.push_back(Sound{id, filename, nullptr});
}

// False once the wait is over, even if the file never came: it is then opened like any other and
// may simply yield no handle.
bool AudioManager::onItsWay(const std::string& file) const {
    return late_ && late_->waiting() && !audio_.hasFile(file);
}

void AudioManager::waitForLateFiles() {
    // One listener serves all the files that wait. late_ needs no test here, because callers come
    // only after onItsWay() returned true, which requires it.
    if (lateListener_) return;
    lateListener_ = late_->whenIn([this] {
        // Cleared first, since this listener has fired: kill() and the destructor must not cancel
        // a spent id, and a later wait can register again.
        lateListener_ = 0;
        loadLateFiles();
    });
}

void AudioManager::preloadSongs() {
    const int n = musicChannels();
    audio_.reserveChannels(n);
    for (int i = 0; i < n; ++i) {
        Song& s = songs_[i];
        // Channels count from 1; 0 is the value pauseAll() and kill() pass to reach all channels.
        s.channel = i + 1;
        s.timer = 0;
        if (onItsWay(s.filename)) {
            // The channel is kept for it, paused, until the file lands.
            audio_.pause(s.channel);
            audio_.setVolume(musicVolume, s.channel);
            waitForLateFiles();
        } else {
            openSong(s);
        }
    }
}

// Starts the song looping on its channel, paused, at the music volume.
void AudioManager::openSong(Song& s) {
    // A failed load leaves stream null, which is how loadLateFiles() recognises the songs it still
    // has to open.
    s.stream = audio_.loadStream(s.filename);
    if (s.stream) {
        plat::PlayOptions loop;
        loop.channel = s.channel;
        loop.loops = -1;
        int ch = audio_.play(s.stream, loop);
        // The channel actually granted is the one to keep, as later pauses, fades and resumes
        // address the song only by this number.
        if (ch > 0) s.channel = ch;
    }
    audio_.pause(s.channel);
    audio_.setVolume(musicVolume, s.channel);
}

void AudioManager::loadLateFiles() {
    if (!alive_) return;
    // Opening a song reads only its first frame: all of them now.
    bool opened = false;
    // Songs that already have a stream are skipped, so one that is playing is not started a second
    // time.
    for (Song& s : songs_)
        if (!s.stream) {
            openSong(s);
            opened = true;
        }
    if (opened) startActiveSong();
    lateSounds_.clear();
    // Places are stored rather than pointers. The first sound is decoded within this call, the
    // rest from timers.
    for (std::size_t i = 0; i < sounds_.size(); ++i)
        if (!sounds_[i].handle) lateSounds_.push_back(i);
    decodeNextLateSound();
}

// A sound is decoded whole when it loads: one a frame, so no frame waits
// for all of them.
void AudioManager::decodeNextLateSound() {
    lateTimer_ = 0;
    if (!alive_ || lateSounds_.empty()) return;
    Sound& s = sounds_[lateSounds_.front()];
    // Taken off the queue before loading, so a file that fails is tried once and does not hold up
    // those behind it.
    lateSounds_.erase(lateSounds_.begin());
    if (!s.handle) s.handle = audio_.loadSound(s.filename);
    // With three sounds queued, the first is decoded now and the other two by two successive
    // timers; an empty queue sets no further timer.
    if (!lateSounds_.empty()) lateTimer_ = timers_.performWithDelay(0, [this] { decodeNextLateSound(); });
}

// The song that should be playing has just been opened: it fades in.
void AudioManager::startActiveSong() {
    Song* active = findSong(activeSongId_);
    auto settings = settings_ ? settings_() : std::nullopt;
    // When suspended or switched off, the song stays paused at the volume openSong() gave it, and
    // resume() can start it later through playSong().
    if (!active || !active->stream || suspended_ || !settings || !settings->wantMusic) return;
    cancelTimer(*active);
    // Silenced before it is resumed, or the song would be heard at full music volume for a moment
    // before the fade begins.
    audio_.setVolume(0.0, active->channel);
    audio_.resume(active->channel);
    audio_.fade(active->channel, musicFadeTime, musicVolume);
}

void AudioManager::preloadSounds() {
    for (Sound& s : sounds_) {
        if (onItsWay(s.filename)) waitForLateFiles();
        else s.handle = audio_.loadSound(s.filename);
    }
}

void AudioManager::startUp() {
    init();
    musicVolume = 0.5;
    for (const auto& d : kSongs) defineSong(d.id, d.filename);
    for (const auto& d : kSounds) defineSound(d.id, d.filename);
    preloadSongs();
    // No song has this id, so playSong() finds nothing to fade out. Because it is neither empty
    // nor "title", the title song still takes the fade-in branch instead of starting at full music
    // volume.
    activeSongId_ = "forcefadein";
    playSong("title");
    // playSong() returns before storing the id when music is off or settings are absent. Setting
    // it here lets resume() or startActiveSong() begin the title song later.
    activeSongId_ = "title";
    preloadSounds();
}

AudioManager::Song* AudioManager::findSong(const std::string& id) {
    for (Song& s : songs_)
        if (s.id == id) return &s;
    return nullptr;
}

const AudioManager::Song* AudioManager::song(const std::string& id) const {
    for (const Song& s : songs_)
        if (s.id == id) return &s;
    return nullptr;
}

const AudioManager::Sound* AudioManager::findSound(const std::string& id) const {
    for (const Sound& s : sounds_)
        if (s.id == id) return &s;
    return nullptr;
}

void AudioManager::cancelTimer(Song& song) {
    if (song.timer) {
        timers_.cancel(song.timer);
        song.timer = 0;
    }
}

void AudioManager::fadeOut(Song& song) {
    cancelTimer(song);
    // The fade takes 500 ms and the pause follows 700 ms after its start, so by default the song
    // is silent for 200 ms before it is held.
    audio_.fade(song.channel, musicFadeTime, 0.0);
    const std::string id = song.id;
    // The id is captured, not the reference: songs_ may grow or be cleared before the timer fires,
    // and a song that is gone is then just not found.
    song.timer = timers_.performWithDelay(musicPauseTime, [this, id] {
        if (Song* s = findSong(id)) {
            s->timer = 0;
            audio_.pause(s->channel);
        }
    });
}

void AudioManager::playSong(const std::string& id) {
    if (!alive_) return;
    auto settings = settings_ ? settings_() : std::nullopt;
    if (!settings || !settings->wantMusic) return;
    Song* target = findSong(id);
    if (!target) {
        if (trace_) trace_("AUD:playSong()", "failed to find id '" + id + "'");
        return;
    }
    // Asking for the song that is already active fades nothing out; it only resumes the channel,
    // which is what resume() relies on.
    if (activeSongId_ != id) {
        if (Song* old = findSong(activeSongId_)) fadeOut(*old);
    }
    // A song called back within 700 ms of its fade-out still has a pause pending, which would
    // silence it in mid-play.
    cancelTimer(*target);
    audio_.resume(target->channel);
    if (!activeSongId_.empty() && activeSongId_ != id) {
        audio_.setVolume(0.0, target->channel);
        audio_.fade(target->channel, musicFadeTime, musicVolume);
    }
    // Reached only when the song was found and music is wanted; a refused request leaves the
    // former id in place.
    activeSongId_ = id;
}

int AudioManager::effectChannel() {
    const int first = musicChannels() + 1;
    int ch = audio_.findFreeChannel(first);
    if (ch >= first) return ch;
    // Every effect channel is busy: cut short the one that has played
    // longest, so the newest feedback is always heard.
    int oldest = 0;
    // A channel never started here has serial 0 and counts as oldest. If the busy channels 4, 5
    // and 6 hold 7, 5 and 9, channel 5 is cut short.
    for (int c = first; c <= plat::Audio::kChannels; ++c)
        if (oldest == 0 || startedAt_[c] < startedAt_[oldest]) oldest = c;
    // Still 0 if the songs take up all channels; playSound() then reports that nothing plays.
    if (oldest) audio_.stop(oldest);
    return oldest;
}

std::optional<int> AudioManager::playSound(const std::string& id) {
    if (!alive_) return std::nullopt;
    auto settings = settings_ ? settings_() : std::nullopt;
    if (!settings || !settings->wantSound) return std::nullopt;
    const Sound* sound = findSound(id);
    if (!sound) {
        if (trace_) trace_("AUD:playSound()", "failed to find id '" + id + "'");
        return std::nullopt;
    }
    // The sound is known but not decoded: its file is still on its way, still queued or failed to
    // load. The request is dropped, not postponed.
    if (!sound->handle) return std::nullopt;
    int ch = effectChannel();
    if (ch <= 0) return std::nullopt;
    plat::PlayOptions once;
    once.channel = ch;
    ch = audio_.play(sound->handle, once);
    if (ch <= 0) return std::nullopt;
    // A running count instead of a clock, so two sounds started in the same millisecond still have
    // an order. Only successful starts are counted.
    startedAt_[ch] = ++playSerial_;
    return ch;
}

void AudioManager::forEffectChannel(const std::function<void(int)>& fn) {
    for (int c = musicChannels() + 1; c <= plat::Audio::kChannels; ++c) fn(c);
}

// Pauses only what the settings have switched off; with both music and sound wanted it does
// nothing. pauseAll() is the one that silences everything.
void AudioManager::pause() {
    auto settings = settings_ ? settings_() : std::nullopt;
    if (!settings) return;
    if (!settings->wantMusic)
        for (int c = 1; c <= musicChannels(); ++c) audio_.pause(c);
    if (!settings->wantSound) forEffectChannel([this](int c) { audio_.pause(c); });
}

void AudioManager::resume() {
    suspended_ = false;
    auto settings = settings_ ? settings_() : std::nullopt;
    if (!settings) return;
    if (settings->wantSound) forEffectChannel([this](int c) { audio_.resume(c); });
    // The id equals the active one, so the song continues without a fade and the other songs stay
    // paused.
    if (settings->wantMusic && !activeSongId_.empty()) playSong(activeSongId_);
}

void AudioManager::reconfig() {
    pause();
    resume();
}

void AudioManager::pauseAll() {
    // Keeps a song whose file lands during the suspension from starting to play.
    suspended_ = true;
    audio_.pause(0);
}

void AudioManager::stopSound(std::optional<int> channel) {
    if (channel && *channel > 0) audio_.stop(*channel);
}

bool AudioManager::isPlaying(std::optional<int> channel) const {
    return channel && *channel > 0 && audio_.isChannelPlaying(*channel);
}

void AudioManager::kill() {
    if (late_ && lateListener_) late_->cancel(lateListener_);
    lateListener_ = 0;
    if (lateTimer_) timers_.cancel(lateTimer_);
    lateTimer_ = 0;
    lateSounds_.clear();
    audio_.stop(0);
    // The timer ids live in the songs, so they must be cancelled before the list is cleared.
    for (Song& s : songs_) cancelTimer(s);
    songs_.clear();
    sounds_.clear();
    // Nothing sets this back to true: after kill() a new manager is needed to play again.
    alive_ = false;
}
