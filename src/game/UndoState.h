#pragma once
// The one-level undo: the board as it was before the last jump. One record
// for the whole program, shared by every board, so a new board (which
// invalidates it) can never apply a snapshot left by the previous game.
#include <vector>

struct UndoState {
    bool isValid = false;
    std::vector<int> positions;  // position values before the last jump
    int nmoves = 0;              // the controller's move count before it
    int nmovehistory = 0;        // length of the move history before it
    int ndmoves = 0;             // the board's shown move count before it

    void invalidate() { isValid = false; }

    // The program's one snapshot.
    static UndoState& shared();
};
