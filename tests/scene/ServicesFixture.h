#pragma once
// A headless engine with the game's menu services made by hand: scene
// manager, audio, image cache, buttons, pause, screen metrics, user data
// over every board and the utility with its trace log. Touches take a frame
// each, as under a real finger.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/PauseManager.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/BoardLayouts.h"

class ServicesFixture : public GameFixture {
protected:
    void SetUp() override {
        startEngine({.seed = 5, .drawEveryFrame = drawsEveryFrame()});
        touchesTakeFrames = true;
    }
    void TearDown() override {
        dropServices();
        GameFixture::TearDown();
    }

    // Frames are drawn only when the screen is read, unless a fixture asks.
    virtual bool drawsEveryFrame() const { return false; }
    // Songs and sounds cost a little to load; the tests that listen say so.
    virtual bool withAudio() const { return false; }
    // The button service; a fixture may count the presses.
    virtual std::unique_ptr<GameUI> makeGameUI() { return std::make_unique<GameUI>(); }

    void makeServices() {
        plat::Engine* e = engine.get();
        storyboard = std::make_unique<Storyboard>();
        AUD = AudioManager::createForEngine();
        CSH = std::make_unique<CacheManager>();
        GUI = makeGameUI();
        PAU = std::make_unique<PauseManager>();
        SCR = std::make_unique<ScreenMetrics>([e] { return e->display().metrics(); }, scrLog);
        screen = std::make_unique<Screen>();
        USR = std::make_unique<UserData>();
        UTL = std::make_unique<Utility>(log, [e] { return e->getTimer(); }, e->random());

        std::vector<std::string> keys;
        for (const BoardLayout& l : BoardLayouts::all()) keys.push_back(l.key);
        USR->createDefaults(UserData::makeDefaults(keys));
        USR->init();
        PAU->init();
        SCR->init();
        CSH->loadImages();
        if (withAudio()) AUD->startUp();
    }
    void dropServices() {
        storyboard.reset();
        UTL.reset();
        USR.reset();
        screen.reset();
        SCR.reset();
        PAU.reset();
        GUI.reset();
        CSH.reset();
        if (AUD) AUD->kill();
        AUD.reset();
    }

    const UserRecord& data() const { return *USR->data; }

    std::ostringstream scrLog;
};
