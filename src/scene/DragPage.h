#pragma once
// The controls of a page that is dragged up and down: the drag surface over
// the whole screen, the back button at the bottom left and the hint arrow
// beside it, which hides once the page has been dragged far enough up.
#include <functional>
#include <memory>

#include "core/Button.h"
#include "platform/Display.h"
#include "scene/DragScroller.h"
#include "scene/ScrollHintArrow.h"

class DragPage {
public:
    static constexpr double BUTTON_GAP = 40;  // button centres above the bottom of the safe area
    static constexpr double BACK_X = 40;

    // The y of the row of buttons at the bottom.
    static double buttonsY();

    // A new group in parent holding the surface that drags page.
    void makeScroller(plat::Group& parent, plat::Ref<plat::Group> page);
    // The back button in parent; a press runs onBack.
    void makeBackButton(plat::Group& parent, std::function<void()> onBack);
    // The arrow in parent, as wide as the back button, started.
    void makeArrow(plat::Group& parent);
    // The page may move up until its end clears the bottom buttons, and not
    // down.
    void setLimits();

    void attach();
    void detach();
    // Removes the arrow and the back button and drops the surface.
    void destroy();

    plat::Group* dragGroup() const { return dragGroup_.get(); }
    DragScroller* scroller() const { return scroller_.get(); }
    ScrollHintArrow* arrow() const { return arrow_.get(); }
    const plat::Ref<Button>& backButton() const { return backButton_; }

private:
    plat::Ref<plat::Group> page_;
    plat::Ref<plat::Group> dragGroup_;
    std::unique_ptr<DragScroller> scroller_;
    plat::Ref<Button> backButton_;
    std::unique_ptr<ScrollHintArrow> arrow_;
};
