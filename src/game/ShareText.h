#pragma once
// The short text a finished game is shared with, and its link:
//   Vellora 2027-02-01 · Extended Hourglass 10 · hole 3 · 1 peg · 8 moves (par 7) · 43.0 s
// The date stands only for a game of that day's board; the par only where
// the par table has the start.
#include <string>

struct PlayData;

namespace sharetext {

// "EXTENDED HOURGLASS 10 (G3/2+)" as "Extended Hourglass 10".
std::string boardTitle(const std::string& catalogueName);
std::string resultText(const PlayData& game);
// The link that opens the same board and hole, on `base`.
std::string resultLink(const PlayData& game, const std::string& base);

}  // namespace sharetext
