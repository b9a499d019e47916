#pragma once
// The record of one game: made by the game controller, recorded in the
// statistics and shown by the game-over overlay.
#include <string>

struct PlayData {
    std::string layout;        // key of the board being played
    int score = 0;             // pegs on the board; at the end, pegs left
    int moves = 0;             // chains of jumps by one peg count once
    int stars = 0;             // 0..3, set at the end
    int ticks = 0;             // the game's time in frames
    bool didFinish = false;    // true once no jump is left
    bool hasBeenRecorded = false;
    int startHole = 0;         // the hole left empty at the start, once known
    bool practice = false;     // played with the practice aids: counted, never a record
    std::string dailyDate;     // "YYYY-MM-DD" when this is that day's board and hole; else empty
    // Set by the statistics when the game is recorded.
    bool isBestScore = false;
    bool isBestMoves = false;
    bool isBestTime = false;
};
