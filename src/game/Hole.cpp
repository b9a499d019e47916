/*
 * Draws one board position and passes its taps to the board by position number. The constructor
 * fixes the resting place that every later step works from, setValue() shows or hides the peg and
 * its shadow there, and beginTravel() followed by one update() a frame plays a hop that ends at
 * that same place. Image pointers may be null, so each use checks them first.
 */
#include "game/Hole.h"

#include <string>

#include "core/GameUI.h"
#include "core/TextOutline.h"
#include "game/Board.h"
#include "game/BoardLayout.h"
#include "platform/Engine.h"
#include "platform/Events.h"

namespace {

// How high the peg is lifted, by frames of travel still to go (1-based).
constexpr double kLift[Hole::TRAVEL_FRAMES] = {0, 20, 40, 20, 0};
constexpr double kLabelBelow = 56;
constexpr double kLabelSize = 20;

plat::Display* displayFor(plat::Display* given) {
    if (given) return given;
    plat::Engine* e = plat::engine();
    return e ? &e->display() : nullptr;
}

}  // namespace

Hole::Hole(const Params& params)
    : board_(params.board), index_(params.index), value_(params.value), layer_(params.layer) {
    if (params.layout && index_ >= 1 && index_ <= params.layout->n) {
        const GridCoord& c = params.layout->coord(index_);
        homex = Board::col2x(c.col);
        homey = Board::row2y(c.row);
    }
    spritex = homex + Board::HOLE_IMAGE_OFFSET_X;
    spritey = homey + Board::HOLE_IMAGE_OFFSET_Y;
    travelx = spritex;
    travely = spritey;

    plat::Display* d = displayFor(params.display);
    // Without a display or a layer there are no images, but value_ and the coordinates are already
    // set, so the position still answers the board.
    if (!d || !layer_) return;
    hole_ = image(*d, "images/hole.png");
    shadow_ = image(*d, "images/shadow.png");
    peg_ = image(*d, params.pegImage ? params.pegImage : "images/peg.png");
    if (params.wantDrawNums) {
        plat::TextOptions t;
        t.text = std::to_string(index_);
        t.x = homex;
        t.y = homey + kLabelBelow;
        t.font = GameUI::uiFontName;
        t.fontSize = kLabelSize;
        t.align = plat::TextAlign::Center;
        // Solid black on a cream outline, drawn above every peg, so no
        // peg hides a digit and the number reads on any wood or peg.
        label_ = d->newText(params.labelLayer ? *params.labelLayer : *layer_, t);
        if (label_) {
            label_->fill = plat::Color{0, 0, 0, 1};
            textoutline::apply(label_.get());
        }
    }
    glow_ = image(*d, "images/pegglow.png");
    question_ = image(*d, "images/question.png");
    show(glow_, false);
    show(question_, false);

    tap_ = d->newRect(*layer_, spritex + Board::TAP_RECT_OFFSET_X, spritey + Board::TAP_RECT_OFFSET_Y,
                      Board::TAP_RECT_WIDTH, Board::TAP_RECT_HEIGHT);
    if (tap_) {
        tap_->fill = plat::Color{1, 0, 0, 0.25f};
        tap_->isVisible = false;
        tap_->isHitTestable = true;
        // Only the first contact counts; a finger sliding onto the area, and
        // the release, are swallowed without acting.
        tap_->onTouch = [this](const plat::TouchEvent& e) {
            if (e.phase == plat::TouchPhase::Began && board_) board_->handleTap(index_);
            // The release is swallowed as well, so one press gives the board one tap.
            return true;
        };
    }
    setValue(value_);
}

Hole::~Hole() { destroy(); }

plat::Ref<plat::Image> Hole::image(plat::Display& d, const char* file) {
    plat::Ref<plat::Image> img = d.newImageRect(*layer_, file, Board::HOLE_IMAGE_WIDTH, Board::HOLE_IMAGE_HEIGHT);
    if (img) {
        img->x = spritex;
        img->y = spritey;
    }
    return img;
}

void Hole::show(const plat::Ref<plat::Image>& img, bool on) {
    if (img) img->isVisible = on;
}

// White multiplies to the image's own colours, which clears a tint left by tintMarks(); a tint
// must therefore be set after the reveal.
void Hole::reveal(const plat::Ref<plat::Image>& img) {
    if (!img) return;
    img->fill = plat::Color{1, 1, 1, 1};
    img->isVisible = true;
}

void Hole::tintMarks(plat::Color colour) {
    for (plat::Image* img : {glow_.get(), question_.get()})
        if (img) img->fill = colour;
}

// Also cuts short a hop in progress and puts the peg back at rest, so beginTravel() has to come
// after the new value is set, not before.
void Hole::setValue(int value) {
    value_ = value;
    travelling_ = 0;
    show(shadow_, value > 0);
    show(peg_, value > 0);
    place(spritex, spritey, 0);
}

void Hole::beginTravel(double x, double y) {
    travelx = x;
    travely = y;
    travelling_ = TRAVEL_FRAMES;
}

// Counts travelling_ down from 5. The first call uses kLift[4] = 0 with t = 4/5, the third
// kLift[2] = 40 with t = 2/5, and the fifth has t = 0, so the peg lands exactly on its resting
// place without rounding drift.
void Hole::update() {
    if (travelling_ <= 0) return;
    const double lift = kLift[travelling_ - 1];
    --travelling_;
    const double t = static_cast<double>(travelling_) / TRAVEL_FRAMES;
    place(spritex + (travelx - spritex) * t, spritey + (travely - spritey) * t, lift);
}

void Hole::place(double x, double y, double lift) {
    if (shadow_) {
        shadow_->x = x;
        shadow_->y = y;
    }
    // Only the peg rises; the shadow stays on the board's surface, which makes the hop read as
    // height.
    if (peg_) {
        peg_->x = x;
        peg_->y = y - lift;
    }
}

void Hole::destroy() {
    // The touch handler holds a bare pointer to this object, so it is cleared before the object
    // can go.
    if (tap_) {
        tap_->onTouch = nullptr;
        tap_->removeSelf();
    }
    for (plat::Ref<plat::Image>* img : {&hole_, &shadow_, &peg_, &glow_, &question_})
        if (*img) (*img)->removeSelf();
    if (label_) label_->removeSelf();
    board_ = nullptr;
}
