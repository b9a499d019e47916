#pragma once
// The coach of a player's first games: until a game has been finished on any
// board, the play screen shows a card over the board that says the goal and
// how a chain counts, while a ghost finger taps a peg that can jump and the
// jump plays out in ghost pegs (the real board never changes). The first tap
// on a peg that can jump, or the back key, sends the card away. After the
// first jump a smaller card names the counters for a few seconds.
//
// Everything is driven by update() once a frame, from the game's frame count,
// so the animation allocates nothing once it runs.
#include <optional>
#include <string>
#include <vector>

#include "core/Screen.h"
#include "game/Move.h"
#include "platform/DisplayObject.h"

class Board;
class Hole;
struct UserRecord;

class Coach {
public:
    enum class Stage {
        Waiting,    // the board still waits for its starting hole
        Intro,      // the first card and the demonstration
        Playing,    // the first card is gone, no jump made yet
        Counters,   // the card that names the counters
        Done,       // nothing more to show in this game
    };

    struct Params {
        Board* board = nullptr;               // the board in play (its hole views)
        plat::Group* boardLayer = nullptr;    // the board's layer: the ghost pegs
        plat::Group* screenLayer = nullptr;   // above the board: cards and finger
        const char* pegImage = "images/peg.png";
        ScreenArea screen;
        double safeTop = 0, safeBottom = 0;  // the safe area's top and bottom
        bool timeShown = true, movesShown = true;  // which counters the card names
    };

    // Frames of one round of the demonstration, and of the counters card.
    static constexpr int CYCLE_FRAMES = 96;
    static constexpr int COUNTERS_FRAMES = 150;

    // The player has finished no game on any board (a fresh install, or
    // the statistics reset since).
    static bool isWanted(const UserRecord* data);
    // The jump the coach shows: the first one possible on the board as it
    // stands, in the board's own order; nullopt when there is none.
    static std::optional<Move> demoMove(const Board& board);

    explicit Coach(const Params& params);
    ~Coach();
    Coach(const Coach&) = delete;
    Coach& operator=(const Coach&) = delete;

    // Once a frame: begins the first card once the board waits for a peg,
    // runs the demonstration, and ends the counters card when its time is up.
    void update();
    // A tap on a peg that can jump: the first card goes.
    void onPegChosen();
    // After each jump: the first brings the counters card, the next ends it.
    void onJump();
    // The back key: whatever card shows goes, and the coach with it. True
    // when a card was showing.
    bool dismiss();
    // The game is over, or the screen goes: everything is removed, and the
    // board is not touched again (it may be destroyed next).
    void destroy();

    Stage stage() const { return stage_; }
    bool isShowing() const { return stage_ == Stage::Intro || stage_ == Stage::Counters; }
    std::optional<Move> move() const { return move_; }
    // What is on screen (empty Refs when it is not).
    plat::Ref<plat::Group> card() const { return card_; }
    plat::Ref<plat::Group> finger() const { return finger_; }
    plat::Ref<plat::Image> ghostPeg() const { return ghostPeg_; }
    // The texts of the card showing, top to bottom.
    std::vector<std::string> cardLines() const;

private:
    void beginIntro();
    void buildIntroCard();
    void buildCountersCard();
    void buildDemo();
    void animate(int f);
    void removeIntro();
    void removeCard();
    void restoreBoard();
    plat::Ref<plat::Group> newCard(const std::vector<std::string>& lines, double cx, double top, double width,
                                   double& bottom);
    Hole* holeOf(int index) const;
    void boardToScreen(double bx, double by, double& sx, double& sy) const;

    Params p_;
    Stage stage_ = Stage::Waiting;
    std::optional<Move> move_;
    int frame_ = 0;  // frames of the current stage
    plat::Ref<plat::Group> card_, finger_;
    std::vector<plat::Ref<plat::Text>> texts_;
    plat::Ref<plat::Image> ghostPeg_, ghostShadow_;
    plat::Ref<plat::Circle> ripple_;
};
