#pragma once
// The game in progress, kept in its own file beside settings.bin so that a
// game survives the app being closed without warning. It is written whole
// (temporary file, then rename) after every jump and on every suspend, and
// removed when the game is left, finished or replaced by another.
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

    std::string toJson() const;
    // The stored game, or nullopt with the reason in `why`.
    static std::optional<SavedGame> fromJson(const std::string& text, std::string* why = nullptr);
    // Checks the game against the catalogue by replaying it; the reason for
    // a refusal goes to `why`.
    bool isPlayable(std::string* why = nullptr) const;

    // --- the file -------------------------------------------------------
    static std::string path(const plat::Files& files);
    bool save(plat::Files& files) const;
    // The stored game when the file holds one that can go on. A file that
    // does not is removed, and one trace line says why.
    static std::optional<SavedGame> load(plat::Files& files);
    static void discard(plat::Files& files);
};
