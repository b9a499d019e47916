/*
 * Answers a first back press with a hint strip and lets a second one, made soon enough, through to
 * the platform. lastBackKeyTime_ holds the press that opened the window and is empty when none is
 * open. show() builds the strip and starts two transitions, and the end of the second calls
 * destroy(), which removes the strip and forgets the press.
 */
#include "core/BackKeyWidget.h"

#include "config.h"
#include "core/PanelLook.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

constexpr double kY = 15;             // centre of the strip below the safe top edge
// The strip is 30 high, so centred at -15 it lies just above the edge, and centred at 15 it just
// touches it from below.
constexpr double kHiddenY = -15;      // where it slides in from and out to, from the same edge
constexpr double kPanelWidth = 200, kPanelHeight = 30;
constexpr double kPanelAlpha = 0.9, kTextAlpha = 0.9;  // the wooden strip and its cream text
constexpr double kMouldingScale = 0.5;                  // a thin frame leaves the text its room
constexpr double kFontSize = 16;
constexpr double kSlideMs = 250;

void trace(const char* message) {
    if (UTL) UTL->trace("BKW", message);
}

double screenCenterX(const plat::Display& display) {
    // Before the screen has been measured, half the content width stands in for the centre.
    if (SCR && SCR->isMeasured()) return SCR->SCREEN_CENTER_X;
    return display.metrics().actualContentWidth / 2;
}

}  // namespace

BackKeyWidget::~BackKeyWidget() { destroy(); }

double BackKeyWidget::now() {
    plat::Engine* e = plat::engine();
    return e ? e->getTimer() : 0.0;
}

bool BackKeyWidget::onBackKeyPress() {
    const double t = now();
    if (!lastBackKeyTime_) {
        lastBackKeyTime_ = t;
        show();
        return true;
    }
    // A press at 1000 opens the window; one at 3900 is 2900 ms later and leaves, while one at 4000
    // is exactly 3000 ms later and does not.
    if (t - *lastBackKeyTime_ < kWindowMs) {
        trace("requestExit()");
        return false;
    }
    // The strip is still fading out: a fresh window, but no second strip.
    lastBackKeyTime_ = t;
    return true;
}

void BackKeyWidget::show() {
    plat::Engine* e = plat::engine();
    if (!e) return;
    // Must come before the new strip is built: the old delayed slide-out would otherwise finish by
    // calling destroy() on the new one.
    cancelTransitions();
    if (plat::Group* old = group_.get()) old->removeSelf();

    plat::Display& display = e->display();
    group_ = display.newGroup(display.stage());
    group_->anchorChildren = true;
    group_->x = screenCenterX(display);
    // Below a notch: the strip must be read.
    const double top = screen ? screen->safe.minY : 0;
    group_->y = top + kY;
    group_->name = "BackKeyWidget";

    panel_ = panellook::newPanel(*group_, 0, 0, kPanelWidth, kPanelHeight, {.mouldingScale = kMouldingScale});
    if (plat::Group* p = panel_.get()) p->alpha = kPanelAlpha;

    plat::TextOptions options;
    options.text = kText;
    options.font = config::kInterfaceFont;
    options.fontSize = kFontSize;
    options.align = plat::TextAlign::Center;
    text_ = display.newText(*group_, options);
    if (text_) {
        text_->fill = panellook::CREAM;
        text_->alpha = kTextAlpha;
    }
    trace("show()");

    plat::Transitions& tr = e->transitions();
    // The tween starts from the values given and ends at the present ones, so y must already be
    // set. With a safe top of 40 it slides from 25 to 55.
    transition1_ = tr.from(group_, plat::Tween{.time = kSlideMs, .y = top + kHiddenY, .alpha = 0.0});
    // Runs from 3000 to 3250 ms after show(). Its callback uses this object, which is why the
    // destructor cancels it through destroy().
    transition2_ = tr.to(group_, plat::Tween{.time = kSlideMs,
                                             .delay = kWindowMs,
                                             .y = top + kHiddenY,
                                             .alpha = 0.0,
                                             .onComplete = [this] { destroy(); }});
}

void BackKeyWidget::hide() {
    // Only the look changes: the transitions keep running, the window stays open and isShown()
    // remains true.
    if (plat::Group* g = group_.get()) g->isVisible = false;
}

// May be called with no strip present, as each reference is tested before its object is removed.
void BackKeyWidget::destroy() {
    cancelTransitions();
    if (plat::Text* t = text_.get()) t->removeSelf();
    if (plat::Group* p = panel_.get()) p->removeSelf();
    if (plat::Group* g = group_.get()) g->removeSelf();
    text_.reset();
    panel_.reset();
    group_.reset();
    lastBackKeyTime_.reset();
}

void BackKeyWidget::cancelTransitions() {
    if (plat::Engine* e = plat::engine()) {
        e->transitions().cancel(transition1_);
        e->transitions().cancel(transition2_);
    }
    transition1_ = transition2_ = 0;
}
