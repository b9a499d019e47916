#pragma once
// The game in progress, kept in its own file beside settings.bin so that a
// game survives the app being closed without warning. It is written whole
// (temporary file, then rename) after every jump and on every suspend, and
// removed when the game is left, finished or replaced by another. Every
// write and removal goes through the engine's save writer, under the file's
// lock.
//
// The file names the copy of the game that plays it (`owner`): a copy
// replaces or removes only its own game. A game whose copy is no longer
// running is anyone's: the next copy that offers it takes it over. A
// finished game stays on file until its result is saved, so that a start
// that finds one counts it (once: the result carries the game's `id`).
//
// A file is only taken back when it describes a game that can go on: a
// board of the catalogue, a starting hole on it, jumps that replay from that
// start to the stored position, and at least one jump left.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "game/Move.h"
#include "platform/Files.h"

struct SavedGame {
    static constexpr const char* FILENAME = "game.bin";
    static constexpr const char* KIND = "vellora.game";
    static constexpr int VERSION = 1;
    // A game of the largest board is under 2 KB; a larger file is not one.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    std::string layout;          // board key
    int startHole = 0;           // the hole left empty at the start
    std::vector<int> positions;  // position values now
    std::vector<Move> history;   // every jump so far, oldest first
    int moves = 0;               // the move count shown (chains count once)
    int ticks = 0;               // the game's time so far
    bool undoValid = false;      // whether the last jump may still be undone
    bool practice = false;       // played with the practice aids
    std::string id;              // the game's name, kept when it is continued
    std::string owner;           // the copy that plays it; empty: none

    std::string toJson() const;
    // The stored game, or nullopt with the reason in `why`.
    static std::optional<SavedGame> fromJson(const std::string& text, std::string* why = nullptr);
    // Checks the game against the catalogue by replaying it; the reason for
    // a refusal goes to `why`.
    bool isPlayable(std::string* why = nullptr) const;
    // Whether the jumps replay to a position with no jump left.
    bool isFinished() const;
    // Pegs left on the stored position.
    int pegsLeft() const;
    static std::string newId();

    // --- the file -------------------------------------------------------
    static std::string path(const plat::Files& files);
    // Queues the write of this game as this copy's: it replaces a file that
    // is this copy's, damaged or missing, never another copy's game.
    void save(plat::Files& files) const;
    // The stored game when the file holds one that can go on and that this
    // copy may play (its own, or one whose copy is gone). A file that does
    // not hold a game (or holds one already recorded) is removed, and one
    // trace line says why; another running copy's game is left alone.
    static std::optional<SavedGame> load(plat::Files& files);
    // Queues taking the game over: its owner becomes this copy, unless a
    // running copy owns it by then.
    static void claim(plat::Files& files, const std::string& id);
    // Queues the removal of this copy's game (`orphan`: or of one whose
    // copy is gone).
    static void discard(plat::Files& files, bool orphan = false);
    // The stored game, as it is, when this copy may take it: read only.
    static std::optional<SavedGame> peek(plat::Files& files);
};
