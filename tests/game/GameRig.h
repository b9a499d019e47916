#pragma once
// A headless game on the real engine: the services the controller uses, a
// stand-in for the play scene that drives the controller as the play scene
// does, and a stand-in for the game-over overlay that notes when it came and
// what it was given.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../core/TestEngine.h"
#include "HourglassBoard.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/GameScene.h"
#include "game/HoleView.h"
#include "game/Implementation.h"
#include "game/PlayDataJson.h"
#include "game/SoundPlayer.h"

struct GameJournal {
    std::vector<std::string> sounds;
    std::vector<int> hidePauseAt;     // ticks since game over at each hidePauseButton
    int overlayAt = -1;               // ticks since game over when the overlay was built
    bool captureFileAtOverlay = true; // was endgame.jpg there when the overlay was built?
    nlohmann::json overlayParams;
    std::string overlayParent;

    int count(const std::string& id) const {
        int n = 0;
        for (const auto& s : sounds) n += s == id;
        return n;
    }
};

struct RecordingGameSounds : SoundPlayer {
    explicit RecordingGameSounds(GameJournal& j) : j_(j) {}
    void playSound(const std::string& id) override { j_.sounds.push_back(id); }
    GameJournal& j_;
};

// Drives Game as the play scene does: create, present, the frame while not
// paused, begin on entering, exiting and destroy.
class StandInPlay : public GameScene {
public:
    explicit StandInPlay(GameJournal& j) : GameScene("PLA.scene"), j_(j) {}
    void createScene(const SceneEvent&) override { Game->create(*this); }
    void willEnterScene(const SceneEvent&) override {
        Game->present();
        addEnterFrame([](const plat::FrameEvent& e) {
            if (Game && !paused) Game->onEnterFrame(e);
        });
    }
    void enterScene(const SceneEvent&) override { Game->begin(); }
    void exitScene(const SceneEvent&) override { Game->exiting(); }
    void destroyScene(const SceneEvent&) override { Game->destroy(); }
    void hidePauseButton() override { j_.hidePauseAt.push_back(Game->ticksSinceGameOver()); }
    static inline bool paused = false;

private:
    GameJournal& j_;
};

class StandInGameOver : public Scene {
public:
    explicit StandInGameOver(GameJournal& j) : Scene("OVR.scene"), j_(j) {}
    void createScene(const SceneEvent& e) override {
        j_.overlayAt = Game->ticksSinceGameOver();
        j_.overlayParams = e.params;
        plat::Files& f = plat::engine()->files();
        j_.captureFileAtOverlay = f.exists(f.path("endgame.jpg", plat::BaseDir::Temporary));
    }
    void enterScene(const SceneEvent&) override { j_.overlayParent = modalParentName; }

private:
    GameJournal& j_;
};

class GameRig : public ::testing::Test {
protected:
    void SetUp() override {
        StandInPlay::paused = false;
        storyboard = std::make_unique<Storyboard>();
        UTL = std::make_unique<Utility>();
        SCR = std::make_unique<ScreenMetrics>();
        SCR->init();
        screen = std::make_unique<Screen>();
        std::vector<std::string> keys;
        for (const BoardLayout& l : BoardLayouts::all()) keys.push_back(l.key);
        USR = std::make_unique<UserData>();
        USR->createDefaults(UserData::makeDefaults(keys));
        USR->init();
        CSH = std::make_unique<CacheManager>();
        CSH->loadImages();
        GUI = std::make_unique<GameUI>([] {});
        Game = std::make_unique<Implementation>();
        Game->sounds = &sounds;
        storyboard->registerScene("scene.Play", [this] { return std::make_unique<StandInPlay>(journal); });
        storyboard->registerScene("dialog.GameOver", [this] { return std::make_unique<StandInGameOver>(journal); });
    }

    void TearDown() override {
        storyboard.reset();
        Game.reset();
        GUI.reset();
        CSH.reset();
        USR.reset();
        screen.reset();
        SCR.reset();
        UTL.reset();
    }

    // Sets the board and the starting-hole rule, goes to the play scene and
    // runs until it has entered.
    void startGame(const std::string& layout, const std::string& starthole = "default") {
        USR->data->layout = layout;
        USR->data->starthole = starthole;
        SceneOptions o;
        o.effect = "fadeOver";
        o.time = 200;
        storyboard->gotoScene("scene.Play", o);
        frames(8);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine().step();
    }

    // A finger on a position's tap area, where it stands on screen.
    void tap(int index) {
        const HoleView* h = Game->board()->hole(index);
        ASSERT_TRUE(h);
        double x = 0, y = 0;
        Game->playLayer->localToContent(h->homeX(), h->homeY(), x, y);
        engine().events().injectTouch(plat::TouchPhase::Began, x, y);
        engine().events().injectTouch(plat::TouchPhase::Ended, x, y);
    }

    // One jump: a tap on the peg, and on the destination when the peg has
    // several.
    void jump(const Move& m) {
        tap(m.from);
        if (Game->board()->tapState() == TapState::ChooseHole) tap(m.to);
    }

    // The jumps with some frames between them; none after the last.
    void play(const std::vector<Move>& moves, int framesBetween = 3) {
        for (std::size_t i = 0; i < moves.size(); ++i) {
            if (i > 0) frames(framesBetween);
            jump(moves[i]);
        }
    }

    plat::Engine& engine() { return *te.engine; }

    TestEngine te{5, false};  // frames drawn when the screen is read
    GameJournal journal;
    RecordingGameSounds sounds{journal};
};
