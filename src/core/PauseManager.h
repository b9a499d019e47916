#pragma once
// PAU: whether the application is active and whether the current game is
// paused, and what suspending, resuming and leaving the app do to audio and
// the user data.
#include <functional>
#include <memory>

class PauseManager {
public:
    // What pausing and resuming do to audio. By default they go to the audio
    // manager when it exists; tests put their own in.
    struct AudioHooks {
        std::function<void()> pauseAll;
        std::function<void()> resume;
    };

    PauseManager();

    void init();
    void startApp() {}
    // Suspend: not active, all audio paused, the user data saved (once it is
    // loaded).
    void pauseApp();
    // Resume: active again, audio resumed.
    void resumeApp();
    // Exit: save the user data (once it is loaded).
    void exitApp();
    void pausePlay(bool withAudio);
    void resumePlay();

    void setAudioHooks(AudioHooks hooks) { audio_ = std::move(hooks); }

    bool isAppActive = true;
    bool isPlayPaused = false;

private:
    void pauseAudio() const;
    void resumeAudio() const;
    static void saveUserData();

    AudioHooks audio_;
};

extern std::unique_ptr<PauseManager> PAU;
