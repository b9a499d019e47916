#pragma once
// Makes the views of a board: one groove per neighbouring pair that a jump
// passes through, one hole view per position. The display version draws into
// a layer; without a factory a board has no views at all.
#include <memory>

class Board;
class HoleView;
class PathView;

class BoardViewFactory {
public:
    virtual ~BoardViewFactory() = default;
    virtual std::unique_ptr<PathView> createPath(Board& board, int index1, int index2) = 0;
    virtual std::unique_ptr<HoleView> createHole(Board& board, int index, int value) = 0;
};
