#pragma once
// The game's services in a headless engine, the real scene registry, and a
// robot that plays: it taps buttons where they are drawn, presses the back
// key as start-up routes it, waits frames and plays jumps on the board.
// The ad network is scripted and the ad clock is the test's.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "VersionData.h"
#include "app/SceneRegistry.h"
#include "core/AdManager.h"
#include "core/ScriptedAdNetwork.h"
#include "core/storyboard.h"
#include "dialog/GameOver.h"
#include "dialog/Paused.h"
#include "game/Board.h"
#include "game/HoleView.h"
#include "game/Implementation.h"
#include "game/Solver.h"
#include "scene/Play.h"
#include "scene/ServicesFixture.h"

class PlayFixture : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        makeGame();
    }
    void TearDown() override {
        dropGame();
        ServicesFixture::TearDown();
    }

    // Every service made anew on the same engine, for a test that runs
    // several rounds.
    void restart() {
        dropGame();
        log.str("");
        makeGame();
    }

    // A screen the layout tables are read on: its pixels and the content
    // height they make at 480 wide.
    struct Device {
        const char* name;
        int pixelW, pixelH;
        double h;
    };
    static constexpr Device PHONE{"phone", 540, 960, 853}, TABLET{"tablet", 768, 1024, 640};

    // Every service made anew on an engine with that screen.
    void restartOn(const Device& d) {
        dropGame();
        log.str("");
        startEngine({.seed = 5, .pixelWidth = d.pixelW, .pixelHeight = d.pixelH, .drawEveryFrame = drawsEveryFrame()});
        makeGame();
    }

    // The menu services, the build, the scripted ad network started, the
    // game and the real scenes.
    void makeGame() {
        VER = std::make_unique<const VersionData>();
        auto network = std::make_unique<ScriptedAdNetwork>();
        net = network.get();
        ADM = std::make_unique<AdManager>(std::move(network), false);
        ADM->setClock([this] { return nowSeconds * 1000.0; });
        makeServices();
        Game = std::make_unique<Implementation>();
        ADM->setAdmobIDs("app", "banner", "interstitial");
        ADM->init();
        net->emit("init", "");
        registerScenes(*storyboard);
        if (hasFinishedAGame()) markAGameFinished();
    }
    // A player who has finished a game before sees no first-game coach.
    virtual bool hasFinishedAGame() const { return false; }
    // One finished game on the catalogue's last board.
    static void markAGameFinished() { USR->data->stats[BoardLayouts::all().back().key].games = 1; }
    void dropGame() {
        storyboard.reset();
        Game.reset();
        dropServices();
        ADM.reset();
        VER.reset();
    }

    // --- hands ---
    // Into a game on the saved board, as the board list sends the player.
    Play* startGame() {
        storyboard->gotoScene(Play::NAME, {.effect = "fadeOver", .time = 200});
        EXPECT_TRUE(waitForScene(Play::NAME));
        frames(8);  // the pause button slides in
        return play();
    }
    void tap(const plat::Ref<Button>& button) {
        ASSERT_TRUE(button) << "no such button";
        tapOn(*button->object());
    }
    void pauseWithButton() {
        tap(play()->pauseButton());
        ASSERT_TRUE(waitForOverlay(Paused::NAME));
    }

    // --- the board ---
    // A finger on a position's tap area where it stands on screen; straight
    // to the board while it has no views.
    void tapPosition(int index) {
        Board* board = Game->board();
        ASSERT_NE(board, nullptr);
        const HoleView* h = board->hole(index);
        if (!h) {
            board->handleTap(index);
            return;
        }
        double x = 0, y = 0;
        Game->playLayer->localToContent(h->homeX(), h->homeY(), x, y);
        touch(plat::TouchPhase::Began, x, y);
        touch(plat::TouchPhase::Ended, x, y);
    }
    // One jump: the peg, and the destination when the peg has several.
    void playMove(const Move& m) {
        tapPosition(m.from);
        if (Game->board()->tapState() == TapState::ChooseHole) tapPosition(m.to);
        frames(1);
    }
    // Plays the default board from hole 1 down to one peg.
    void playToOnePeg() {
        Solver solver(Game->board()->layout());
        for (const Move& m : solver.solution(solver.startPegs(1))) playMove(m);
    }
    // The first possible jump each time, down to whatever is left.
    void playFirstJumpsToTheEnd() {
        while (!Game->isOver()) {
            auto moves = Game->board()->getListOfPossibleMoves();
            ASSERT_FALSE(moves.empty());
            playMove(moves.front());
        }
    }

    // --- what is on screen ---
    Play* play() const { return dynamic_cast<Play*>(storyboard->getScene(Play::NAME)); }
    Paused* paused() const { return dynamic_cast<Paused*>(storyboard->getScene(Paused::NAME)); }
    GameOver* gameOver() const { return dynamic_cast<GameOver*>(storyboard->getScene(GameOver::NAME)); }

    // The sound effects the mixer plays now, each by its short name
    // ("media/victory_44k_64kbps_mono.mp3" is "victory"); channels 1 to 3 hold
    // the songs.
    std::vector<std::string> effectsPlaying() const {
        std::vector<std::string> out;
        for (int ch = 4; ch <= 32; ++ch) {
            if (!engine->audio().isChannelPlaying(ch)) continue;
            std::string name = std::filesystem::path(engine->audio().clipOn(ch)).filename().string();
            out.push_back(name.substr(0, name.find("_44k")));
        }
        return out;
    }
    bool effectPlaying(const std::string& id) const {
        const std::vector<std::string> all = effectsPlaying();
        return std::find(all.begin(), all.end(), id) != all.end();
    }

    int countTraced(const std::string& tag, const std::string& message) const {
        auto lines = traced(tag);
        return static_cast<int>(std::count(lines.begin(), lines.end(), message));
    }

    ScriptedAdNetwork* net = nullptr;
    long long nowSeconds = 1000;
};
