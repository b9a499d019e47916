/*
 * Works out where a groove lies between two positions and, when a display and a layer are at hand,
 * places its image there.
 */
#include "game/Path.h"

#include <cmath>
#include <numbers>

#include "game/Board.h"
#include "game/BoardLayout.h"
#include "platform/Engine.h"

Path::Path(const Params& params) : index1_(params.index1), index2_(params.index2) {
    const BoardLayout* l = params.layout;
    // With unusable input the position and angle stay 0 and no sprite is made.
    if (!l || index1_ < 1 || index2_ < 1 || index1_ > l->n || index2_ > l->n) return;
    const GridCoord &a = l->coord(index1_), &b = l->coord(index2_);
    // Both ends get the same offset, which shifts the groove without changing its angle.
    const double x1 = Board::col2x(a.col), y1 = Board::row2y(a.row) + Board::PATH_OFFSET_Y;
    const double x2 = Board::col2x(b.col), y2 = Board::row2y(b.row) + Board::PATH_OFFSET_Y;
    x_ = (x1 + x2) / 2;
    y_ = (y1 + y2) / 2;
    // As y grows downwards, a second position equally far right and below gives +45.
    rotation_ = std::atan2(y2 - y1, x2 - x1) * 180 / std::numbers::pi;

    plat::Display* d = params.display;
    if (!d && plat::engine()) d = &plat::engine()->display();
    if (!d || !params.layer) return;
    sprite_ = d->newImageRect(*params.layer, "images/path.png", IMAGE_WIDTH, IMAGE_HEIGHT);
    if (sprite_) {
        sprite_->x = x_;
        sprite_->y = y_;
        sprite_->rotation = rotation_;
    }
}

Path::~Path() { destroy(); }

void Path::destroy() {
    if (sprite_) sprite_->removeSelf();
}
