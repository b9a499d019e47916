#pragma once
// The display views of a board: grooves and holes drawn into one layer.
#include "game/BoardViewFactory.h"
#include "platform/Display.h"

class BoardViews : public BoardViewFactory {
public:
    // wantDrawNums: give every hole its number label (read once per game).
    // pegSet: which pegs are drawn (1 to 3; anything else draws the red set).
    BoardViews(plat::Group& layer, bool wantDrawNums, plat::Display* display = nullptr, int pegSet = 1)
        : layer_(&layer), wantDrawNums_(wantDrawNums), display_(display), pegImage_(pegImageFor(pegSet)) {}
    ~BoardViews() override;
    BoardViews(const BoardViews&) = delete;
    BoardViews& operator=(const BoardViews&) = delete;

    std::unique_ptr<PathView> createPath(Board& board, int index1, int index2) override;
    std::unique_ptr<HoleView> createHole(Board& board, int index, int value) override;

    // Grows the number labels so they are drawn at least MIN_LABEL_SIZE
    // content units high when the layer is shown at boardScale.
    void fitLabels(double boardScale);
    // The peg image of a set: 1 red, 2 blue, 3 ivory; red for any other.
    static const char* pegImageFor(int pegSet);

    static constexpr double LABEL_SIZE = 20;      // board units
    static constexpr double MIN_LABEL_SIZE = 18;  // content units on screen

private:
    plat::Group* labelLayer();

    plat::Group* layer_;
    plat::Ref<plat::Group> labels_;  // above every hole
    bool wantDrawNums_;
    plat::Display* display_;
    const char* pegImage_;
};
