#pragma once
// The display views of a board: grooves and holes drawn into one layer.
#include "game/BoardViewFactory.h"
#include "platform/Display.h"

class BoardViews : public BoardViewFactory {
public:
    // wantDrawNums: give every hole its number label (read once per game).
    BoardViews(plat::Group& layer, bool wantDrawNums, plat::Display* display = nullptr)
        : layer_(&layer), wantDrawNums_(wantDrawNums), display_(display) {}

    std::unique_ptr<PathView> createPath(Board& board, int index1, int index2) override;
    std::unique_ptr<HoleView> createHole(Board& board, int index, int value) override;

private:
    plat::Group* layer_;
    bool wantDrawNums_;
    plat::Display* display_;
};
