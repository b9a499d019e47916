// Renders boards headless, as the play screen fits them, to PNG files: each
// board a few jumps into a game, with a peg chosen (glow and question marks)
// and a peg caught mid-hop.
// Usage: render_boards [output directory] [key ...]
//        (default: the current directory; the default board, the first board
//        and the 24-hole hexagon)
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/BoardListener.h"
#include "game/BoardViews.h"
#include "game/Hole.h"
#include "game/SoundPlayer.h"
#include "game/Solver.h"
#include "platform/Engine.h"

namespace {

struct QuietGame : BoardListener {
    int moves = 0;
    void setStatusText(const std::string&) override {}
    void setMoves(int c) override { moves = c; }
    void setScore(int) override {}
    void onFirstInteraction() override {}
    void over() override {}
    int playMoves() const override { return moves; }
    void setPlayMoves(int m) override { moves = m; }
};

struct Silence : SoundPlayer {
    void playSound(const std::string&) override {}
};

// Scales and places the layer so its content fills the play area: the screen
// less 10 on the left, right and bottom and 80 at the top.
void fit(plat::Group& layer, const plat::ContentMetrics& m) {
    const plat::Bounds b = layer.contentBounds();
    const double w = b.xMax, h = b.yMax;  // the content starts at the layer's origin
    const double areaW = m.contentWidth - 20, areaH = m.contentHeight - 90;
    const double s = std::min(areaW / w, areaH / h);
    layer.xScale = layer.yScale = s;
    layer.x = 10 + areaW / 2 - w / 2 * s;
    layer.y = 80 + areaH / 2 - h / 2 * s;
    std::printf("  content %.2f x %.2f, scale %.4f, origin (%.1f, %.1f)\n", w, h, s, layer.x, layer.y);
}

bool render(plat::Engine& engine, const BoardLayout& layout, const std::string& path) {
    plat::Display& d = engine.display();
    plat::Group& stage = d.stage();
    auto background = d.newImageRect(stage, "images/background.jpg", d.metrics().contentWidth, d.metrics().contentHeight);
    if (background) {
        background->x = d.metrics().contentWidth / 2;
        background->y = d.metrics().contentHeight / 2;
    }
    auto layer = d.newGroup(stage);
    QuietGame game;
    Silence silence;
    BoardViews views(*layer, true, &d);
    Board::setLayout(layout);
    Board board(Board::Params{&game, &layout, 1, TapState::ChoosePeg, &views, &silence, nullptr});

    // Play the first half of a winning line, the last jump caught mid-hop.
    Solver solver(layout);
    const std::vector<Move> line = solver.solution(solver.startPegs(1));
    const size_t played = std::max<size_t>(1, line.size() / 2);
    for (size_t i = 0; i < played && i < line.size(); ++i) {
        board.performMove(line[i]);
        if (i + 1 < played)
            for (int f = 0; f < Hole::TRAVEL_FRAMES; ++f) board.update();
    }
    board.update();
    board.update();
    board.update();  // three frames into the hop: at its highest
    // Choose a peg with more than one jump, if there is one, to show the marks.
    for (int i = 1; i <= board.n(); ++i) {
        if (board.getListOfPossibleMovesFrom(i).size() > 1) {
            board.handleTap(i);
            break;
        }
    }
    fit(*layer, d.metrics());
    d.render();
    const bool ok = d.saveScreen(path);
    board.destroy();
    layer->removeSelf();
    if (background) background->removeSelf();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : ".";
    std::vector<std::string> keys;
    for (int i = 2; i < argc; ++i) keys.push_back(argv[i]);
    if (keys.empty()) keys = {BoardLayouts::DEFAULT_KEY, "xhourglass10", "hexagon24_45654"};

    plat::EngineOptions options;
    options.headless = true;
    options.pixelWidth = 540;
    options.pixelHeight = 960;
    plat::Engine engine(options);
    int failed = 0;
    for (const std::string& key : keys) {
        const BoardLayout* layout = BoardLayouts::byKey(key);
        if (!layout) {
            std::fprintf(stderr, "render_boards: no board with key '%s'\n", key.c_str());
            ++failed;
            continue;
        }
        const std::string path = dir + "/board_" + key + ".png";
        std::printf("%s\n", key.c_str());
        if (render(engine, *layout, path))
            std::printf("  wrote %s\n", path.c_str());
        else {
            std::fprintf(stderr, "render_boards: could not write %s\n", path.c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
