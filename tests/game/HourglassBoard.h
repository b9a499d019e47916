#pragma once
// The board the game-level tests play: xhourglass10 started with position 1
// empty. Lines of play to each ending (tests/fixtures/hourglass.json, which
// the browser tests read too), and where its holes stand on a phone (540 x
// 960 pixels, a content area of 480 x 853.33) with the board fitted between
// the margins of the play screen.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/Move.h"

namespace hourglass {

// A line of play of the fixture file: (from, over, to) jumps. Empty when the
// file cannot be read, so the tests that play it fail on their own checks.
inline std::vector<Move> fixtureLine(const char* name) {
    static const nlohmann::json lines = [] {
        std::ifstream in(std::string(VELLORA_TEST_DIR) + "/fixtures/hourglass.json");
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        return file.is_object() && file.contains("lines") ? file["lines"] : nlohmann::json::object();
    }();
    std::vector<Move> out;
    if (lines.contains(name))
        for (const nlohmann::json& m : lines[name]) out.push_back({m.at(0).get<int>(), m.at(1).get<int>(), m.at(2).get<int>()});
    return out;
}

inline const std::vector<Move> onePeg = fixtureLine("onePeg");
inline const std::vector<Move> twoPegs = fixtureLine("twoPegs");
inline const std::vector<Move> threePegs = fixtureLine("threePegs");
inline const std::vector<Move> fivePegs = fixtureLine("fivePegs");

// The board is 358.94 x 528 units; it is fitted into the 460 units between
// the side margins and the height between 80 from the top and 10 from the
// bottom, and centred there.
struct PhoneFit {
    static constexpr double kScreenHeight = 853.0 + 1.0 / 3;
    static constexpr double kBoardWidth = 358.94, kBoardHeight = 528;
    double scale = std::min(460 / kBoardWidth, (kScreenHeight - 90) / kBoardHeight);
    double left = 10 + 230 - kBoardWidth * scale / 2;
    double top = 80 + (kScreenHeight - 90) / 2 - kBoardHeight * scale / 2;
};

struct Point {
    double x = 0, y = 0;
};

// Content coordinates of a position's hole centre on the phone: holes stand
// 64 units in from the board's corner, 115.47 apart across and 100 down.
inline Point phoneHoleCentre(int position) {
    const PhoneFit fit;
    const GridCoord& c = BoardLayouts::byKey("xhourglass10")->coord(position);
    return {fit.left + (64 + (c.col - 1) * 115.47) * fit.scale, fit.top + (64 + (c.row - 1) * 100) * fit.scale};
}

// A game on the phone played by script: the taps of each jump, each tap
// followed by a few frames, with the model following so that a peg already
// chosen is not tapped again.
struct PhoneBoard {
    Board model{{.layout = BoardLayouts::byKey("xhourglass10"), .empty = 1, .tapState = TapState::ChoosePeg}};
    std::string play(const Move& m) {
        std::ostringstream s;
        auto tap = [&](int i) {
            const Point p = phoneHoleCentre(i);
            s << "tap " << p.x << " " << p.y << "\nwait 3\n";
            model.handleTap(i);
        };
        tap(m.from);
        if (model.tapState() == TapState::ChooseHole) tap(m.to);
        return s.str();
    }
};

}  // namespace hourglass
