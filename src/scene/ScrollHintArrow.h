#pragma once
// The bobbing down arrow at the bottom of a scrolling page: the back button's
// image turned to point down, inside a clipping box that dips and swells
// every 750 ms. It is a button without an action, so pressing it only clicks
// and grows. While the page is dragged far enough up it hides.
#include "core/Button.h"
#include "platform/Display.h"
#include "platform/Types.h"

class ScrollHintArrow {
public:
    static constexpr double BOX_SCALE = 0.7;  // of the back button's size
    static constexpr double DROP = 10;        // how far the box dips
    static constexpr double GROW = 1.05;      // and how much it swells
    static constexpr double CYCLE_MS = 750;   // there and back
    static constexpr double HIDE_BELOW = -250;  // page offset below which it hides

    // The box centred at (x, y); buttonSide is the back button's width.
    ScrollHintArrow(plat::Group& parent, double x, double y, double buttonSide);
    ~ScrollHintArrow();
    ScrollHintArrow(const ScrollHintArrow&) = delete;
    ScrollHintArrow& operator=(const ScrollHintArrow&) = delete;

    // Starts the endless dip-and-swell (restarts it when running).
    void start();
    // Stops the animation and removes the box; a second call does nothing.
    void destroy();
    // The visibility rule while dragging: hidden below HIDE_BELOW, shown
    // above it; exactly at the threshold it stays as it is.
    void follow(double offset);

    const plat::Ref<plat::Container>& box() const { return box_; }
    const plat::Ref<Button>& button() const { return arrow_; }
    bool isAnimating() const;

private:
    void stop();

    plat::Ref<plat::Container> box_;
    plat::Ref<Button> arrow_;
    double restY_ = 0;
    plat::TransitionId animation_ = 0;
};
