#include "core/PauseManager.h"

#include "core/AudioManager.h"
#include "core/UserData.h"

std::unique_ptr<PauseManager> PAU;

PauseManager::PauseManager() {
    audio_.pauseAll = [] {
        if (AUD) AUD->pauseAll();
    };
    audio_.resume = [] {
        if (AUD) AUD->resume();
    };
}

void PauseManager::init() {
    isAppActive = true;
    isPlayPaused = false;
}

// A suspended app gets no frames on a phone; where frames keep coming (a
// desktop under the house ad), isAppActive tells the per-frame handlers to
// skip them.
void PauseManager::pauseApp() {
    isAppActive = false;
    pauseAudio();
    saveUserData();
}

void PauseManager::resumeApp() {
    isAppActive = true;
    resumeAudio();
}

void PauseManager::exitApp() { saveUserData(); }

void PauseManager::pausePlay(bool withAudio) {
    isPlayPaused = true;
    if (withAudio) pauseAudio();
}

void PauseManager::resumePlay() {
    isPlayPaused = false;
    resumeAudio();
}

void PauseManager::pauseAudio() const {
    if (audio_.pauseAll) audio_.pauseAll();
}

void PauseManager::resumeAudio() const {
    if (audio_.resume) audio_.resume();
}

// Only once the data is loaded: saving before that would write the defaults
// over the player's stored settings and statistics.
void PauseManager::saveUserData() {
    if (USR && USR->data) USR->save();
}
