/*
 * Builds the one-line summary of a finished game from its record, the board catalogue and the par
 * table, and the link that goes with it.
 */
#include "game/ShareText.h"

#include <cctype>

#include "core/GameLink.h"
#include "core/PlayData.h"
#include "game/BoardLayouts.h"
#include "game/ParTable.h"

namespace sharetext {

namespace {
const char* const kDot = " \u00b7 ";

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// Ticks as seconds cut to tenths, always with the tenth: "43.0 s".
std::string seconds(int ticks) {
    // Three ticks make a tenth: 1292 ticks give 430 tenths, shown as "43.0 s". Zero or less shows
    // as "0.0 s".
    const int tenths = ticks > 0 ? ticks / 3 : 0;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " s";
}
}  // namespace

std::string boardTitle(const std::string& name) {
    // Without a " (" find returns npos, and substr then keeps the whole name.
    std::string plain = name.substr(0, name.find(" ("));
    bool start = true;
    for (char& c : plain) {
        // toupper and tolower are undefined for negative char values, hence the unsigned step.
        const unsigned char u = static_cast<unsigned char>(c);
        c = static_cast<char>(start ? std::toupper(u) : std::tolower(u));
        start = c == ' ';
    }
    return plain;
}

std::string resultText(const PlayData& g) {
    std::string text = "Vellora";
    if (!g.dailyDate.empty()) text += " " + g.dailyDate;
    const BoardLayout* layout = BoardLayouts::byKey(g.layout);
    // A board that is not in the catalogue is shown by its key.
    text += kDot + (layout ? boardTitle(layout->name) : g.layout);
    text += kDot + std::string("hole ") + std::to_string(g.startHole);
    text += kDot + plural(g.score, "peg", "pegs");
    text += kDot + plural(g.moves, "move", "moves");
    if (std::optional<int> par = ParTable::par(g.layout, g.startHole)) text += " (par " + std::to_string(*par) + ")";
    text += kDot + seconds(g.ticks);
    return text;
}

std::string resultLink(const PlayData& g, const std::string& base) { return GameLink::make(base, g.layout, g.startHole); }

}  // namespace sharetext
