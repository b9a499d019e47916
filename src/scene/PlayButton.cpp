/*
 * Builds the title's play button as one group of two sprite sheet images, which the UI kit then
 * turns into a button. The owner calls update() with its frame counter, and the shine's look is
 * worked out afresh from that number. destroy() empties the handles, after which update() returns
 * early.
 */
#include "scene/PlayButton.h"

#include <cmath>
#include <numbers>

#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "platform/Engine.h"

namespace {

constexpr double kShineMaxAlpha = 0.2;
constexpr double kShineBaseScale = 0.3, kShineScaleRange = 0.9;

// Gives an empty Ref when the sheet is not loaded or has no such frame, so users of the result
// must check it.
plat::Ref<plat::Image> sheetImage(plat::Display& display, plat::Group& group, const char* frameName) {
    if (!CSH || !CSH->uiSheet) return {};
    auto index = CSH->uiSheetInfo.getFrameIndex(frameName);
    if (!index) return {};
    return display.newImageRect(group, CSH->uiSheet, *index, PlayButton::SIZE, PlayButton::SIZE);
}

}  // namespace

PlayButton::PlayButton(plat::Group& parent, double x, double y, Button::Callback onPress, int phase)
    : phase_(phase) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    plat::Display& display = e->display();
    group_ = display.newGroup(parent);
    plat::Group& g = *group_;
    // The shine lies over the face: drawn additively, it brightens it.
    frame_ = sheetImage(display, g, "play128");
    shine_ = sheetImage(display, g, "glow64");
    if (plat::Image* s = shine_.get()) {
        s->additive = true;
        s->alpha = SHINE_START_ALPHA;
    }
    // Without the UI kit the group is still placed at (x, y), but takes no presses.
    if (GUI) button_ = GUI->makeButtonFromObject(&parent, group_, x, y, std::move(onPress));
    else {
        g.x = x;
        g.y = y;
    }
}

PlayButton::~PlayButton() { destroy(); }

void PlayButton::update(int frameCount) {
    plat::Image* s = shine_.get();
    if (!s) return;
    const int c = frameCount + phase_;
    // The second remainder keeps a negative count in range: c = -20 gives -20, then 100, which is
    // in the dark half.
    const int inCycle = ((c % CYCLE_FRAMES) + CYCLE_FRAMES) % CYCLE_FRAMES;
    if (inCycle >= CYCLE_FRAMES / 2) {
        s->alpha = 0;
        return;
    }
    const double t = inCycle / static_cast<double>(CYCLE_FRAMES / 2);
    // The sine runs from 0 to 1 and back, so v goes from 0.25 up to 1 at frame 30 and down again;
    // alpha goes from 0.05 to 0.2 and scale from 0.525 to 1.2.
    const double root = 0.5 + 0.5 * std::sin(t * std::numbers::pi);
    const double v = root * root;
    s->alpha = kShineMaxAlpha * v;
    s->xScale = s->yScale = kShineBaseScale + kShineScaleRange * v;
    s->rotation = c;
}

void PlayButton::destroy() {
    if (plat::Image* s = shine_.get()) s->removeSelf();
    if (plat::Image* f = frame_.get()) f->removeSelf();
    if (GUI) GUI->destroyButton(button_);
    if (plat::Group* g = group_.get()) g->removeSelf();
    shine_.reset();
    frame_.reset();
    button_.reset();
    group_.reset();
}
