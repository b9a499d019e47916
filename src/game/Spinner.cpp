#include "game/Spinner.h"

#include "core/ScreenMetrics.h"
#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

plat::Random& rng() { return UTL ? UTL->random() : plat::engine()->random(); }

double randomReal(double lo, double hi) { return lo + rng().real() * (hi - lo); }

// SCR's measured screen, else the content area as the display reports it;
// left is the screen's left edge (left of 0 in a window wider than the content).
void screenSize(const plat::Display& display, double& left, double& w, double& h) {
    if (SCR && SCR->isMeasured()) {
        w = SCR->SCREEN_WIDTH;
        h = SCR->SCREEN_HEIGHT;
        left = SCR->SCREEN_CENTER_X - w / 2;
        return;
    }
    const auto& m = display.metrics();
    w = m.actualContentWidth > 0 ? m.actualContentWidth : m.contentWidth;
    h = m.actualContentHeight > 0 ? m.actualContentHeight : m.contentHeight;
    left = m.screenOriginX;
}

}  // namespace

Spinner::Spinner(plat::Group& group, double alpha) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    double left = 0, sw = 0, sh = 0;
    screenSize(e->display(), left, sw, sh);
    // The wheels are soft and faint: drawn at a quarter of the resolution
    // and scaled up, they look the same for a fraction of the cost.
    layer_ = e->display().newGroup(group);
    if (!layer_) return;
    layer_->drawResolution = DRAW_RESOLUTION;
    for (size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& w = wheels_[i];
        double side = static_cast<double>(rng().integer(1536, 2048));
        w.image = e->display().newImageRect(*layer_, IMAGE, side, side);
        w.phase = randomReal(0, 360);
        w.speed = randomReal(0.05, 0.15) * (i == 0 ? 1 : -1);
        auto* img = w.image.get();
        if (!img) continue;
        img->x = left + randomReal(0.3, 0.7) * sw;
        img->y = randomReal(0.2, 0.8) * sh;
        img->xScale = rng().integer(0, 1) ? 1 : -1;
        img->yScale = rng().integer(0, 1) ? 1 : -1;
        img->alpha = alpha;
        img->rotation = w.phase;
    }
}

Spinner::~Spinner() = default;

void Spinner::update() {
    ++counter_;
    for (auto& w : wheels_) {
        if (auto* img = w.image.get()) img->rotation = w.phase + static_cast<double>(counter_) * w.speed;
    }
}

void Spinner::destroy() {
    for (auto& w : wheels_) {
        if (auto* img = w.image.get()) img->removeSelf();
        w.image.reset();
    }
    if (auto* layer = layer_.get()) layer->removeSelf();
    layer_.reset();
}
