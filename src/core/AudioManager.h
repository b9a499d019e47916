#pragma once
// The game's music and sound effects. Songs loop forever on reserved channels
// of their own and are only paused and resumed, so a track continues where it
// left off; a change of song is a cross-fade. Sounds play once on any free
// channel. The player's music and sound settings gate everything.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/LateAssets.h"
#include "platform/Transitions.h"

struct AudioSettings {
    bool wantMusic = true;
    bool wantSound = true;
};

class AudioManager {
public:
    // Returns the player's settings, or nothing while the user data is absent.
    using SettingsSource = std::function<std::optional<AudioSettings>()>;
    using TraceFn = std::function<void(const std::string& tag, const std::string& message)>;

    struct Song {
        std::string id;
        std::string filename;
        plat::AudioHandle stream;
        int channel = 0;
        plat::TimerId timer = 0;  // pending pause at the end of a fade-out
    };
    struct Sound {
        std::string id;
        std::string filename;
        plat::AudioHandle handle;
    };

    AudioManager(plat::Audio& audio, plat::Timers& timers, SettingsSource settings, TraceFn trace);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;
    // Files that arrive after start-up (the browser's songs and most
    // effects): while late files are awaited, a song or sound whose file is
    // not there waits for it (a song on its own channel, paused) and loads
    // when the files land, the song that should be playing fading in. Set
    // before startUp().
    void setLateAssets(plat::LateAssets* late) { late_ = late; }
    // Wired to the running engine, the user data and the trace log.
    static std::unique_ptr<AudioManager> createForEngine();

    void init() {}
    void defineSong(const std::string& id, const std::string& filename);
    void defineSound(const std::string& id, const std::string& filename);
    void preloadSongs();
    void preloadSounds();
    // Opens the songs that were on their way at start-up, fades in the one
    // that should be playing (unless the music is off or the app
    // suspended), and decodes the sounds that were, one a frame.
    void loadLateFiles();
    // The preloader's audio step: defines the game's songs and sounds, starts
    // every song paused and fades the title song in.
    void startUp();

    void playSong(const std::string& id);
    // The channel the sound plays on, or nothing when it does not play.
    std::optional<int> playSound(const std::string& id);
    void pause();
    void resume();
    void reconfig();
    void pauseAll();
    void stopSound(std::optional<int> channel);
    bool isPlaying(std::optional<int> channel) const;
    void kill();

    const std::string& activeSongId() const { return activeSongId_; }
    void setActiveSongId(const std::string& id) { activeSongId_ = id; }
    const Song* song(const std::string& id) const;
    int musicChannels() const { return static_cast<int>(songs_.size()); }

    double musicVolume = 0.5;
    double musicFadeTime = 500;                  // ms, fade-in and fade-out
    double musicPauseTime = musicFadeTime + 200;  // ms from fade-out start to pause

private:
    Song* findSong(const std::string& id);
    void openSong(Song& song);
    void startActiveSong();
    // True while late files are awaited and this one is not yet there.
    bool onItsWay(const std::string& file) const;
    void waitForLateFiles();
    void decodeNextLateSound();
    const Sound* findSound(const std::string& id) const;
    void fadeOut(Song& song);
    void cancelTimer(Song& song);
    int effectChannel();
    void forEffectChannel(const std::function<void(int)>& fn);

    plat::Audio& audio_;
    plat::Timers& timers_;
    SettingsSource settings_;
    TraceFn trace_;
    std::vector<Song> songs_;
    std::vector<Sound> sounds_;
    bool alive_ = true;  // false after kill(): every request is ignored
    bool suspended_ = false;  // between pauseAll() and resume()
    plat::LateAssets* late_ = nullptr;
    int lateListener_ = 0;
    std::vector<std::size_t> lateSounds_;  // indexes into sounds_, still to decode
    plat::TimerId lateTimer_ = 0;
    std::string activeSongId_;
    // When each effect channel was last started, to pick the oldest one to
    // cut short when all effect channels are busy.
    std::uint64_t playSerial_ = 0;
    std::uint64_t startedAt_[plat::Audio::kChannels + 1] = {};
};

extern std::unique_ptr<AudioManager> AUD;
