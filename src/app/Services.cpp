#include "app/Services.h"

#include <memory>

#include "VersionData.h"
#include "app/Startup.h"
#include "config.h"
#include "core/AdManager.h"
#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/PauseManager.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/Implementation.h"
#include "game/Preloader.h"

// ---------------------------------------------------------------------------
// THE SERVICE LIST. One line per global, at its place in the published order.
// A service whose module is not in the build yet has its line here as a
// comment; adding the module means turning that comment into code.
// ---------------------------------------------------------------------------
void createServices() {
    storyboard = std::make_unique<Storyboard>();          //  1
    VER = std::make_unique<const VersionData>();          //  2
    FPS = config::kFramesPerSecond;                       //  3
    ADM = std::make_unique<AdManager>();                  //  4
    AUD = AudioManager::createForEngine();                //  5
    CSH = std::make_unique<CacheManager>();              //  6 image cache
    // DBG = std::make_unique<DebugInfo>();               //  7 debug overlay
    GUI = std::make_unique<GameUI>();                    //  8 UI kit
    PAU = std::make_unique<PauseManager>();               //  9
    SCR = std::make_unique<ScreenMetrics>();              // 10
    screen = std::make_unique<Screen>();                  //    the screen record, measured on first use
    // SOC = std::make_unique<SocialManager>();           // 11 sharing
    USR = std::make_unique<UserData>();                   // 12
    UTL = std::make_unique<Utility>();                    // 13
    // 14 ActorList and 15 DancingText are classes: nothing to make
}

void createGameModules() {
    // Board = ...;                                       // 19 board model (loads UndoState)
    // BoardLayouts: a static catalogue, nothing to make  // 20
    // Path = ...;                                        // 21
    // Hole = ...;                                        // 22
    Game = std::make_unique<Implementation>();            // 23 game controller
    // 24 Actors and 25 Spinner are classes that take UTL's random and
    // colours when used, so UTL exists before them
    Preloader = std::make_unique<class Preloader>();      // 26
}

void releaseServices() {
    storyboard.reset();  // scenes are destroyed here, with every service still present

    Preloader.reset();
    Game.reset();
    UTL.reset();
    USR.reset();
    screen.reset();
    SCR.reset();
    PAU.reset();
    // Songs and sounds stop and their pending timers go before the manager does.
    if (AUD) AUD->kill();
    AUD.reset();
    GUI.reset();
    CSH.reset();
    ADM.reset();
    FPS = 0;
    VER.reset();
}
