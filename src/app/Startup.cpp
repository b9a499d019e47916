#include "app/Startup.h"

#include <stdexcept>

#include "app/AssetCheck.h"
#include "app/SceneRegistry.h"
#include "app/Services.h"
#include "core/ErrorReporting.h"
#include "core/GameLink.h"
#include "core/ImmersiveMode.h"
#include "core/PanelLook.h"
#include "core/PauseManager.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/BoardLayouts.h"
#include "game/Implementation.h"
#include "game/Preloader.h"
#include "platform/PageAddress.h"
#include "scene/Splash.h"

int FPS = 0;

namespace {

void trace(std::string_view tag, const std::string& message) {
    if (UTL) UTL->trace(tag, message);
}

const char* phaseName(plat::KeyPhase phase) { return phase == plat::KeyPhase::Up ? "up" : "down"; }

// The developer keys: sample statistics, and an unchecked undo.
void debugGame() {
    if (Game) Game->debug();
}
void cheatGame() {
    if (Game) Game->cheat();
}

}  // namespace

Startup::Startup(plat::Engine& engine, const std::string& firstBoard, const std::string& firstStart,
                 bool errorReports)
    : engine_(engine), firstBoard_(firstBoard), firstStart_(firstStart), errorReports_(errorReports) {
    for (int part = 0; part < kStartParts; ++part)
        if (!steppedOnly(part)) startPart(part);
}

Startup::Startup(plat::Engine& engine, const std::string& firstBoard, const std::string& firstStart,
                 bool errorReports, plat::StartSteps& steps)
    : engine_(engine), firstBoard_(firstBoard), firstStart_(firstStart), errorReports_(errorReports), stepped_(true) {
    for (int part = 0; part < kStartParts; ++part)
        steps.then([this, part](plat::StartSteps&) { startPart(part); });
}

namespace {
// The start, part by part: the asset checks (without these files the game
// cannot be played at all: it stops before anything starts), the splash
// picture, the services, the board catalogue, the splash.
constexpr int kSplashPicture = kRequiredAssetParts, kServices = kSplashPicture + 1,
              kCatalogue = kServices + 1, kShowSplash = kCatalogue + 1;
}  // namespace

// Parts that only take work out of later frames: a start in one go leaves
// them to where the work falls.
bool Startup::steppedOnly(int part) { return part == kSplashPicture || part == kCatalogue; }

void Startup::startPart(int part) {
    static_assert(kShowSplash + 1 == kStartParts);
    if (part < kRequiredAssetParts) {
        if (std::string missing = checkRequiredAssetsPart(engine_, part); !missing.empty())
            throw std::runtime_error(missing);
        return;
    }
    switch (part) {
        case kSplashPicture:
            // Read and made a texture before the splash shows it, so its
            // first frame is not the one that pays for it.
            engine_.display().warmImage(Splash::kImage);
            break;
        case kServices:
            start();
            // A stepped start spreads the splash's preload too: a part a frame.
            if (Preloader) Preloader->spreadOverFrames = stepped_;
            break;
        case kCatalogue:
            // Built on first use, which is the preload's start-up save.
            BoardLayouts::all();
            break;
        default: showSplash(); break;
    }
}

void Startup::start() {
    prepareDisplay();
    createServices();
    // The first line of every run's trace: what draws it.
    trace("SYS", "renderer: " + engine_.display().rendererName());
    // VER->hasAnalytics is false in this build: no analytics plug-in (FB) is loaded.
    registerHandlers();
    engine_.setSaveFailureListener([](const std::string& why) {
        if (USR) USR->saveFailed(why);
    });
    ErrorReportSettings reports;
    reports.turnedOff = !errorReports_;
    ErrorReporting = std::make_unique<class ErrorReporting>(engine_.events(), engine_.http(), engine_.device(), reports);
    createGameModules();
    registerScenes(*storyboard);
}

void Startup::showSplash() {
    SceneOptions splash;
    if (!firstBoard_.empty()) splash.params = {{"board", firstBoard_}};
    if (!firstBoard_.empty() && !firstStart_.empty()) splash.params = {{"board", firstBoard_}, {"start", firstStart_}, {"link", true}};
    const plat::PageAddress page = plat::pageAddress();
    if (firstBoard_.empty()) {
        if (std::optional<GameLink> link = GameLink::fromAddress(page.fragment, page.query))
            splash.params = {{"board", link->board}, {"start", link->start}, {"link", true}};
    }
    storyboard->gotoScene("scene.Splash", splash);
}

Startup::~Startup() {
    engine_.native().setAlertLook({});
    // The last saves and their failures are told while the services are there.
    engine_.finishSaves(5000);
    engine_.setSaveFailureListener({});
    unregisterHandlers();
    releaseServices();
}

// Status bar hidden, immersive mode (without the console line that
// restoreImmersiveSticky writes), one touch at a time.
void Startup::prepareDisplay() {
    plat::Native& native = engine_.native();
    native.setStatusBarHidden(true);
    native.requestImmersiveSticky();
    native.setMultiTouch(false);
    // Alerts in the game's wooden panels, light or dark as the theme is then.
    native.setAlertLook(panellook::alertLook);
}

void Startup::registerHandlers() {
    plat::Events& events = engine_.events();
    resizeListener_ = events.addResizeListener([this] { onResize(); });
    systemListener_ = events.addSystemListener([this](plat::SystemEvent e) { onSystemEvent(e); });
    keyListener_ = events.addKeyListener([this](const plat::KeyEvent& e) { return onKeyEvent(e); });
}

void Startup::unregisterHandlers() {
    plat::Events& events = engine_.events();
    events.removeResizeListener(resizeListener_);
    events.removeSystemListener(systemListener_);
    events.removeKeyListener(keyListener_);
}

void Startup::onResize() {
    consoleLine("RSZ");
    if (SCR) {
        SCR->init();
        SCR->report();
    }
    if (screen) screen->refresh(engine_.display().metrics());
}

void Startup::onSystemEvent(plat::SystemEvent event) {
    consoleLine(std::string("SYS ") + plat::systemEventName(event));
    switch (event) {
        case plat::SystemEvent::ApplicationOpen: break;
        case plat::SystemEvent::ApplicationStart:
            if (PAU) PAU->startApp();
            break;
        case plat::SystemEvent::ApplicationExit:
            if (PAU) PAU->exitApp();
            if (Game) Game->saveProgress();
            break;
        case plat::SystemEvent::ApplicationSuspend:
            if (PAU) PAU->pauseApp();
            if (Game) Game->saveProgress();  // the app may be closed without warning now
            break;
        case plat::SystemEvent::ApplicationResume:
            if (PAU) PAU->resumeApp();
            restoreImmersiveSticky();
            break;
    }
}

bool Startup::onKeyEvent(const plat::KeyEvent& event) {
    std::string key = event.keyName;
    const bool released = event.phase == plat::KeyPhase::Up;
    if (engine_.device().isSimulator) {
        trace("SYS", "onKeyEvent " + key + " " + phaseName(event.phase));
        if (key == "printScreen" && released) {
            if (!UTL || !UTL->takeScreenShot()) trace("SYS", "screenshot could not be saved");
            return true;
        }
        if (key == "insert" && released) debugGame();
        if (key == "deleteForward" && released) cheatGame();
        if (key == "deleteBack") key = "back";
    }
    if (key == "back" && released) return routeBackKey();
    return false;
}

// An alert on screen takes the key first: it is cancelled, as its cancel
// button would, and the key goes no further. Otherwise to the topmost scene:
// the overlay on top if one is shown, else the current scene. Not consumed
// when there is none.
bool Startup::routeBackKey() {
    plat::Native& native = engine_.native();
    if (native.alertShowing()) {
        trace("SYS", "back key: alert cancelled");
        native.cancelAlert();
        return true;
    }
    if (!storyboard) return false;
    trace("SYS", "back key scene: " + storyboard->getTopmostSceneName());
    Scene* top = storyboard->getTopmostScene();
    return top && top->onBackKeyPress();
}
