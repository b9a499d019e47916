#include "game/Preloader.h"

#include "VersionData.h"
#include "core/AdManager.h"
#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/DebugInfo.h"
#include "core/PauseManager.h"
#include "core/ScreenMetrics.h"
#include "core/SocialManager.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "game/BoardLayouts.h"
#include "game/Implementation.h"
#include "game/SavedGame.h"
#include "platform/Engine.h"

std::unique_ptr<class Preloader> Preloader;

void Preloader::preload() {
    while (!preloadStep()) {
    }
}

bool Preloader::preloadStep() {
    if (preloaded_) return true;
    switch (step_) {
        case 0:
            trace("start");
            coreFirstHalf();
            trace("cpre");
            userData();
            trace("usr");
            break;
        case 1:
            audio();
            trace("aud");
            break;
        case 2:
            if (CSH && CSH->loadImagesStep()) return false;  // more images on the next call
            trace("csh");
            break;
        default:
            coreSecondHalf();
            trace("cpost");
            preloaded_ = true;
            return true;
    }
    ++step_;
    return false;
}

std::vector<std::string> Preloader::catalogueKeys() {
    std::vector<std::string> keys;
    for (const BoardLayout& layout : BoardLayouts::all()) keys.push_back(layout.key);
    return keys;
}

void Preloader::coreFirstHalf() {
    if (PAU) PAU->init();
}

// Defaults from the catalogue as it is now, then load, count the launch,
// repair and save.
void Preloader::userData() const {
    if (!USR) return;
    USR->createDefaults(UserData::makeDefaults(catalogueKeys()));
    USR->loadAtStartUp(startBoard);
    countFinishedGame();
}

// A run ended (a kill, a crash) between a game's last jump and the save of
// its result: the finished game is still in game.bin. Its result is counted
// unless the statistics have it already, then the file goes.
void Preloader::countFinishedGame() {
    plat::Engine* e = plat::engine();
    if (!e || !USR) return;
    std::optional<SavedGame> g = SavedGame::peek(e->files());
    if (!g || !g->isFinished()) return;
    PlayData p;
    p.layout = g->layout;
    p.score = g->pegsLeft();
    p.moves = g->moves;
    p.ticks = g->ticks;
    p.stars = Implementation::resultFor(p.score).stars;
    p.startHole = g->startHole;
    p.didFinish = true;
    p.practice = g->practice;
    p.gameId = g->id.empty() ? SavedGame::newId() : g->id;
    if (USR->recordFound(p)) {
        if (UTL) UTL->trace("USR", "counted the finished game found in " + std::string(SavedGame::FILENAME));
        USR->save();
    }
    SavedGame::discard(e->files(), true);
}

void Preloader::audio() {
    if (AUD) AUD->startUp();
}

void Preloader::coreSecondHalf() {
    if (ADM && VER && !VER->isAdFree) {
        ADM->setAdmobIDs(VER->admobAppID, VER->admobBannerID, VER->admobInterstitialID);
        ADM->init();
    }
    // The ad cut scene waits for the ad service's word before it moves on.
    if (ADM) ADM->adSceneShouldAdvance = false;
    if (VER && VER->isDebug) {
        if (DBG) {
            DBG->init();
            DBG->show();
        }
    }
    if (SCR) {
        SCR->init();
        SCR->report();
    }
    if (SOC && VER) {
        SOC->initEmail(VER->shareEmailSubject, VER->shareEmailMessage);
        SOC->initSocial(VER->shareSocialMessage, VER->shareSocialUrl);
    }
}

void Preloader::trace(const char* text) {
    if (UTL) UTL->trace("PRE", text);
}
