#pragma once
// The display views of a board: grooves and holes drawn into one layer.
#include "game/BoardViewFactory.h"
#include "platform/Display.h"

class BoardViews : public BoardViewFactory {
public:
    // wantDrawNums: give every hole its number label (read once per game).
    BoardViews(plat::Group& layer, bool wantDrawNums, plat::Display* display = nullptr)
        : layer_(&layer), wantDrawNums_(wantDrawNums), display_(display) {}
    ~BoardViews() override;
    BoardViews(const BoardViews&) = delete;
    BoardViews& operator=(const BoardViews&) = delete;

    std::unique_ptr<PathView> createPath(Board& board, int index1, int index2) override;
    std::unique_ptr<HoleView> createHole(Board& board, int index, int value) override;

    // Grows the number labels so they are drawn at least MIN_LABEL_SIZE
    // content units high when the layer is shown at boardScale.
    void fitLabels(double boardScale);
    static constexpr double LABEL_SIZE = 20;      // board units
    static constexpr double MIN_LABEL_SIZE = 18;  // content units on screen

private:
    plat::Group* labelLayer();

    plat::Group* layer_;
    plat::Ref<plat::Group> labels_;  // above every hole
    bool wantDrawNums_;
    plat::Display* display_;
};
