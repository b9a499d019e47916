/*
 * Plays a list of moves on a board of its own, shrunk to a given height. The constructor builds
 * and fits the board; the owner then calls update() once a frame until isDone(), and destroy()
 * takes it all down.
 */
#include "dialog/ParReplay.h"

#include <algorithm>

#include "core/UserData.h"
#include "platform/Engine.h"

ParReplay::ParReplay(plat::Group& parent, double x, double y, double height, const BoardLayout& layout,
                     int startHole, std::vector<Move> line)
    : line_(std::move(line)) {
    plat::Display& d = plat::engine()->display();
    group_ = d.newGroup(parent);
    group_->x = x;
    group_->y = y;
    group_->name = "par replay";
    layer_ = d.newGroup(*group_);
    // The player's own pegs, as in the game just played.
    views_ = std::make_unique<BoardViews>(*layer_, false, nullptr, USR && USR->data ? USR->data->pegSet : 1);
    board_ = std::make_unique<Board>(Board::Params{.layout = &layout,
                                                   .empty = startHole,
                                                   .tapState = TapState::ChoosePeg,
                                                   .views = views_.get(),
                                                   .undo = &undo_});
    // Measured only once the views and the board exist. With h 600 and height 150 the scale is
    // 0.25.
    const double w = layer_->width(), h = layer_->height();
    const double scale = h > 0 ? height / h : 1;
    layer_->xScale = layer_->yScale = scale;
    layer_->x = -w * scale / 2;
    layer_->y = -h * scale / 2;
    auto frame = d.newRect(*group_, 0, 0, w * scale + 2 * FRAME, h * scale + 2 * FRAME);
    frame->fill = {0, 0, 0, 0.85f};
    group_->insert(0, frame);
}

ParReplay::~ParReplay() { destroy(); }

void ParReplay::update() {
    if (!board_) return;
    board_->update();
    // After the last jump only the board's own update goes on, so the final hop can finish.
    if (isDone() || ++frames_ < FRAMES_PER_JUMP) return;
    frames_ = 0;
    board_->performMove(line_[next_++]);
}

void ParReplay::destroy() {
    // The board goes first because it was given a raw pointer to the views.
    if (board_) board_->destroy();
    board_.reset();
    views_.reset();
    if (plat::Group* g = group_.get()) g->removeSelf();
    group_.reset();
    layer_.reset();
}
