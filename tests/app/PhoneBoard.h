#pragma once
// Script lines that play xhourglass10 as the phone (540 x 960) fits it, for
// runs of the real binary.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/BoardLayouts.h"

struct PhoneBoard {
    const BoardLayout& layout = *BoardLayouts::byKey("xhourglass10");
    double scale = std::min(460 / 358.94, (853.0 + 1.0 / 3 - 90) / 528);
    double left = 10 + 230 - 358.94 * scale / 2, top = 80 + (853.0 + 1.0 / 3 - 90) / 2 - 528 * scale / 2;
    std::unique_ptr<Board> board = fresh();

    // A winning line from hole 1: eight moves.
    static const std::vector<Move>& win() {
        static const std::vector<Move> line = {{6, 3, 1},  {7, 5, 3},  {1, 3, 6}, {9, 8, 7},
                                               {4, 6, 8}, {10, 8, 5}, {2, 5, 8}, {7, 8, 9}};
        return line;
    }
    // The taps that play the jump, each followed by a few frames.
    std::string play(const Move& m) {
        std::ostringstream s;
        auto tap = [&](int i) {
            const GridCoord& c = layout.coord(i);
            s << "tap " << left + Board::col2x(c.col) * scale << " " << top + Board::row2y(c.row) * scale << "\nwait 3\n";
            board->handleTap(i);
        };
        tap(m.from);
        if (board->tapState() == TapState::ChooseHole) tap(m.to);
        return s.str();
    }
    // Jumps first..last-1 of the winning line.
    std::string playWin(std::size_t first = 0, std::size_t last = 8) {
        std::string s;
        for (std::size_t i = first; i < last; ++i) s += play(win()[i]);
        return s;
    }
    // A fresh board for the next game.
    void reset() { board = fresh(); }
    std::unique_ptr<Board> fresh() const {
        return std::make_unique<Board>(Board::Params{.layout = &layout, .empty = 1, .tapState = TapState::ChoosePeg});
    }
};
