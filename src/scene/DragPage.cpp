/*
 * Puts together the parts of a dragged page. A drag reaches the scroller, which reports each new
 * page offset to the arrow. The order of building matters: the scroller comes before setLimits(),
 * and the back button before makeArrow() and setLimits(), since both measure it. Touches count
 * only between attach() and detach(), and destroy() drops all that was built.
 */
#include "scene/DragPage.h"

#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/Screen.h"
#include "platform/Engine.h"

namespace {

double safeBottom() { return screen ? screen->safe.maxY : measuredScreenArea().height; }
double screenBottom() { return screen ? screen->maxY : measuredScreenArea().height; }

}  // namespace

double DragPage::buttonsY() { return safeBottom() - BUTTON_GAP; }

void DragPage::makeScroller(plat::Group& parent, plat::Ref<plat::Group> page) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    page_ = page;
    const ScreenArea s = measuredScreenArea();
    dragGroup_ = e->display().newGroup(parent);
    scroller_ = std::make_unique<DragScroller>(*dragGroup_, std::move(page), s.centerX, s.centerY, s.width, s.height);
    // Looks the arrow up at each call, so the arrow may be made after the scroller. The captured
    // this needs the DragPage to stay at its address while the scroller lives.
    scroller_->onDrag = [this](double offset) {
        if (arrow_) arrow_->follow(offset);
    };
}

void DragPage::makeBackButton(plat::Group& parent, std::function<void()> onBack) {
    if (!GUI) return;
    backButton_ = GUI->makeButton(parent, "back64", BACK_X, buttonsY(),
                                  [onBack = std::move(onBack)](const plat::TouchEvent&) { onBack(); });
}

void DragPage::makeArrow(plat::Group& parent) {
    double side = 64;
    if (Button* b = backButton_.get()) {
        if (plat::DisplayObject* o = b->object().get()) side = o->width();
    }
    arrow_ = std::make_unique<ScrollHintArrow>(parent, measuredScreenArea().centerX, buttonsY(), side);
    arrow_->start();
}

void DragPage::setLimits() {
    plat::Group* page = page_.get();
    if (!scroller_ || !page) return;
    // Without a back button the row is taken to start 32 above its centre line, half the default
    // arrow side of 64.
    double buttonsTop = buttonsY() - 32;
    if (Button* b = backButton_.get()) {
        if (plat::DisplayObject* o = b->object().get()) buttonsTop = o->y - o->height() / 2;
    }
    scroller_->setLimits(DragScroller::lowerLimit(page->height(), measuredScreenArea().height, screenBottom(), buttonsTop),
                         0);
}

void DragPage::attach() {
    if (scroller_) scroller_->attach();
}

void DragPage::detach() {
    if (scroller_) scroller_->detach();
}

void DragPage::destroy() {
    if (arrow_) arrow_->destroy();
    arrow_.reset();
    if (GUI) GUI->destroyButton(backButton_);
    backButton_.reset();
    scroller_.reset();
    dragGroup_.reset();
    page_.reset();
}
