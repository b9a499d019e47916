#pragma once
// What the board reports to the game controller: score, move count, status
// texts, the first real interaction and the end of the game. The controller
// also lends the board its move count so undo can restore it.
#include <string>

class BoardListener {
public:
    virtual ~BoardListener() = default;
    virtual void setStatusText(const std::string& text) = 0;
    virtual void setMoves(int count) = 0;
    virtual void setScore(int count) = 0;
    virtual void onFirstInteraction() = 0;
    virtual void over() = 0;
    // The controller's record of moves (its playData.moves).
    virtual int playMoves() const = 0;
    virtual void setPlayMoves(int moves) = 0;
    // A tap on a peg with no jump, or on an empty hole, while a peg is
    // being chosen.
    virtual void onBadTap(int /*index*/) {}
};
