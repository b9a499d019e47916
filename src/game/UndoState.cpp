/*
 * Keeps one program-wide undo snapshot, built on the first call of shared().
 */
#include "game/UndoState.h"

UndoState& UndoState::shared() {
    static UndoState state;
    return state;
}
