#pragma once
// The title popper: one banner of the promo table at half size with the
// "more games" label above it. It waits out of sight below the screen,
// slides up to sit on the bottom edge when run, and acts as a button.
#include <functional>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Types.h"
#include "promo/AdSpec.h"

class TitlePopper {
public:
    using Callback = std::function<void(const plat::TouchEvent&)>;

    static constexpr double BANNER_W = 200, BANNER_H = 75;
    static constexpr double LABEL_W = 96, LABEL_H = 16, LABEL_DY = -45.5;
    static constexpr const char* LABEL_IMAGE = "promo/hads/moregames.png";
    static constexpr double HIDDEN_BELOW = 500;
    static constexpr double SLIDE_MS = 1000, SLIDE_DELAY_MS = 500;
    static constexpr double PRESS_SCALE = 1.1;

    // `parent` nullptr: the stage.
    TitlePopper(plat::Group* parent, AdSpec spec, Callback callback);
    ~TitlePopper();
    TitlePopper(const TitlePopper&) = delete;
    TitlePopper& operator=(const TitlePopper&) = delete;

    // Slides up and starts listening for touches.
    void run();
    // Stops listening, cancels the slide, removes the images and the group.
    void destroy();

    AdSpec adspec;
    plat::Ref<plat::Group> group;
    plat::Ref<plat::Image> image;
    plat::Ref<plat::Image> text;
    Callback callback;
    bool disabled = false;
    bool silent = false;

    // The resting place once the slide has ended.
    double restingY() const;
    bool isPressed() const { return pressed_; }

private:
    bool touch(const plat::TouchEvent& event);
    void press();
    void release();

    plat::TransitionId slide_ = 0;
    bool pressed_ = false;
};
