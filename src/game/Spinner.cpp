#include "game/Spinner.h"

#include "core/MeasuredScreen.h"
#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

plat::Random& rng() { return UTL ? UTL->random() : plat::engine()->random(); }

double randomReal(double lo, double hi) { return lo + rng().real() * (hi - lo); }

}  // namespace

Spinner::Spinner(plat::Group& group, double alpha) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    // The screen's left edge is left of 0 in a window wider than the content.
    const ScreenArea screenArea = measuredScreenArea(e->display());
    const double left = screenArea.minX, sw = screenArea.width, sh = screenArea.height;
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
