#pragma once
// Drags a page up and down with the finger: an invisible, touchable
// rectangle over the whole screen moves the page by the finger's vertical
// travel since the touch-down, held between two limits. There is no glide:
// the page stops where the finger leaves it.
#include <functional>

#include "platform/Display.h"
#include "platform/Events.h"

class DragScroller {
public:
    // Extra room below the page so its end clears the buttons at the bottom.
    static constexpr double BOTTOM_MARGIN = 120;

    // The lowest offset of a page of that height on a screen of that height
    // whose bottom row of buttons starts at buttonsTop: 0 when the page and
    // the bottom band fit on the screen.
    static double lowerLimit(double pageHeight, double screenHeight, double screenBottom, double buttonsTop);

    // The surface covers a width x height screen centred at (centerX,
    // centerY) inside parent; page is the group it moves. Not yet listening.
    DragScroller(plat::Group& parent, plat::Ref<plat::Group> page, double centerX, double centerY, double width,
                 double height);
    ~DragScroller();
    DragScroller(const DragScroller&) = delete;
    DragScroller& operator=(const DragScroller&) = delete;

    void setLimits(double lower, double upper);
    double lower() const { return lower_; }
    double upper() const { return upper_; }

    // Starts and stops listening to the surface's touches. Detaching in the
    // middle of a drag ends it and gives the touch focus back.
    void attach();
    void detach();
    bool isAttached() const;

    // Called with the page's new offset after every move of a drag.
    std::function<void(double offset)> onDrag;

    const plat::Ref<plat::Rect>& surface() const { return surface_; }

private:
    bool touch(const plat::TouchEvent& event);
    void endDrag();

    plat::Ref<plat::Rect> surface_;
    plat::Ref<plat::Group> page_;
    double lower_ = 0, upper_ = 0;
    double startOffset_ = 0, startY_ = 0;
    bool dragging_ = false;
};
