#pragma once
// PAU: whether the application is active and whether the current game is
// paused, and what suspending, resuming and leaving the app do to audio and
// the user data.
#include <functional>
#include <memory>

class PauseManager {
public:
    // Audio hooks. The audio manager fills them when it is created
    // (pauseAll: pause every channel; resume: resume what was paused); while
    // they are empty there is no audio to pause.
    struct AudioHooks {
        std::function<void()> pauseAll;
        std::function<void()> resume;
    };

    void init();
    void startApp() {}
    // Suspend: pause all audio and save the user data.
    void pauseApp();
    // Resume: resume audio.
    void resumeApp();
    // Exit: save the user data.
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
