/*
 * Builds the grooves and holes of a board in one display layer and keeps the number labels in a
 * separate group. That group is made for the first hole that wants a number and is brought to the
 * front after each new hole, so later pegs do not cover earlier numbers.
 */
#include "game/BoardViews.h"

#include "game/Board.h"
#include "game/Hole.h"
#include "game/Path.h"
#include "platform/Engine.h"

#include <algorithm>

std::unique_ptr<PathView> BoardViews::createPath(Board& board, int index1, int index2) {
    return std::make_unique<Path>(Path::Params{&board, &board.layout(), layer_, index1, index2, display_});
}

std::unique_ptr<HoleView> BoardViews::createHole(Board& board, int index, int value) {
    auto hole = std::make_unique<Hole>(
        Hole::Params{&board, &board.layout(), layer_, labelLayer(), index, value, wantDrawNums_, display_, pegImage_});
    if (plat::Group* labels = labels_.get()) labels->toFront();  // stays above the hole just made
    return hole;
}

const char* BoardViews::pegImageFor(int pegSet) {
    switch (pegSet) {
        case 2: return "images/peg_blue.png";
        case 3: return "images/peg_ivory.png";
        default: return "images/peg.png";
    }
}

BoardViews::~BoardViews() {
    if (plat::Group* labels = labels_.get()) labels->removeSelf();
}

plat::Group* BoardViews::labelLayer() {
    if (!wantDrawNums_) return nullptr;
    if (!labels_) {
        plat::Display* d = display_;
        if (!d && plat::engine()) d = &plat::engine()->display();
        if (!d) return nullptr;
        labels_ = d->newGroup(*layer_);
        if (plat::Group* g = labels_.get()) g->name = "hole numbers";
    }
    return labels_.get();
}

// Only labels that already exist are resized, so the holes come first. At scale 0.5 a 20-unit
// label would show 10 high and grows by 18 / 10 = 1.8; at scale 1 the quotient 0.9 is raised to 1.
void BoardViews::fitLabels(double boardScale) {
    plat::Group* labels = labels_.get();
    if (!labels || !(boardScale > 0)) return;
    const double grow = std::max(1.0, MIN_LABEL_SIZE / (LABEL_SIZE * boardScale));
    for (const auto& label : labels->children()) label->xScale = label->yScale = grow;
}
