/*
 * Draws a lamp with three dots and a bar in one group and shows the marks that fit the current
 * state. State changes go through show(), which sets colour and visibility, while update() only
 * changes the dots' alpha during thinking. Without an engine, or after destroy(), the group is
 * empty and only the state is kept.
 */
#include "game/OutlookLight.h"

#include "platform/Engine.h"

namespace {

// Neighbouring dots stay 1.8 apart (7 - 2 * 2.6), and a row of three reaches 9.6 from the centre,
// inside the lamp's radius of 13.
constexpr double kDotRadius = 2.6, kDotPitch = 7;
constexpr plat::Color kRim{0.1f, 0.08f, 0.05f, 0.8f};
constexpr plat::Color kMark{1, 1, 1, 1};

plat::Color colourOf(OutlookLight::State s) {
    switch (s) {
        case OutlookLight::State::One: return {0.25f, 0.78f, 0.3f, 1};
        case OutlookLight::State::Two: return {0.95f, 0.85f, 0.2f, 1};
        case OutlookLight::State::Three: return {0.97f, 0.55f, 0.15f, 1};
        case OutlookLight::State::More: return {0.85f, 0.2f, 0.18f, 1};
        case OutlookLight::State::Thinking: break;
    }
    return {0.55f, 0.55f, 0.55f, 1};
}

}  // namespace

OutlookLight::OutlookLight(plat::Group& parent, double x, double y) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    plat::Display& d = e->display();
    group_ = d.newGroup(parent);
    group_->x = x;
    group_->y = y;
    group_->name = "outlook light";
    lamp_ = d.newCircle(*group_, 0, 0, RADIUS);
    lamp_->strokeWidth = 2;
    lamp_->stroke = kRim;
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        dots_[i] = d.newCircle(*group_, 0, 0, kDotRadius);
        dots_[i]->fill = kMark;
    }
    bar_ = d.newRect(*group_, 0, 0, 14, 4);
    bar_->fill = kMark;
    // Must come last: show() checks only group_ before it uses the lamp, dots and bar.
    show(State::Thinking);
}

OutlookLight::~OutlookLight() { destroy(); }

void OutlookLight::showBest(int pegs) {
    show(pegs <= 1 ? State::One : pegs == 2 ? State::Two : pegs == 3 ? State::Three : State::More);
}

void OutlookLight::showThinking() {
    // Repeated calls must not reach show(), which would reset the alphas that update() has set for
    // the blink.
    if (state_ != State::Thinking) show(State::Thinking);
}

// Dots in a row, centred: one, two or three; thinking shows all three.
void OutlookLight::show(State s) {
    state_ = s;
    if (!group_) return;
    lamp_->fill = colourOf(s);
    const int dots = s == State::One ? 1 : s == State::Two ? 2 : (s == State::Three || s == State::Thinking) ? 3 : 0;
    for (int i = 0; i < 3; ++i) {
        plat::Circle& dot = *dots_[static_cast<std::size_t>(i)];
        dot.isVisible = i < dots;
        // Two dots sit at -3.5 and 3.5, three at -7, 0 and 7; dividing by 2.0 keeps the half step.
        dot.x = (i - (dots - 1) / 2.0) * kDotPitch;
        dot.alpha = 1;
    }
    bar_->isVisible = s == State::More;
}

void OutlookLight::update(int frameCount) {
    if (state_ != State::Thinking || !group_) return;
    // Each dot is lit for four frames: frame 9 gives 2, the third dot.
    const int lit = (frameCount / 4) % 3;
    for (int i = 0; i < 3; ++i) dots_[static_cast<std::size_t>(i)]->alpha = i == lit ? 1.0 : 0.35;
}

int OutlookLight::visibleMarks() const {
    if (!group_) return 0;
    int n = bar_->isVisible ? 1 : 0;
    for (const auto& d : dots_) n += d->isVisible ? 1 : 0;
    return n;
}

void OutlookLight::destroy() {
    // Emptying group_ makes a second call, such as the destructor's, do nothing.
    if (plat::Group* g = group_.get()) g->removeSelf();
    group_.reset();
}
