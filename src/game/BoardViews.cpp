#include "game/BoardViews.h"

#include "game/Board.h"
#include "game/Hole.h"
#include "game/Path.h"

std::unique_ptr<PathView> BoardViews::createPath(Board& board, int index1, int index2) {
    return std::make_unique<Path>(Path::Params{&board, &board.layout(), layer_, index1, index2, display_});
}

std::unique_ptr<HoleView> BoardViews::createHole(Board& board, int index, int value) {
    return std::make_unique<Hole>(Hole::Params{&board, &board.layout(), layer_, index, value, wantDrawNums_, display_});
}
