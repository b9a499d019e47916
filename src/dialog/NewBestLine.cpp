/*
 * Chooses the words for the records a game set and draws them as a single gold line.
 */
#include "dialog/NewBestLine.h"

#include "core/GameUI.h"

namespace newbest {
namespace {

constexpr double kSize = 22;
// The rosette's gold.
constexpr plat::Color kGold{1, 0.84f, 0.36f, 1};

}  // namespace

std::string text(const PlayData& game) {
    if (game.isBestScore) return "NEW BEST SCORE";
    // Has to be tested before either record alone, or a game that set both would be credited with
    // its moves and not its time.
    if (game.isBestMoves && game.isBestTime) return "NEW BEST MOVES AND TIME";
    if (game.isBestMoves) return "NEW BEST MOVES";
    if (game.isBestTime) return "NEW BEST TIME";
    return {};
}

plat::Ref<plat::Text> newLine(plat::Group& parent, const PlayData& game, double x, double y) {
    const std::string words = text(game);
    if (words.empty()) return {};
    plat::Ref<plat::Text> t = GameUI::newUiText(parent, words, x, y, kSize);
    if (plat::Text* p = t.get()) {
        p->anchorX = 0;
        p->fill = kGold;
        p->name = "new best";
    }
    return t;
}

}  // namespace newbest
