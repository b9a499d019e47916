#pragma once
// The backdrop behind every screen: two huge, faint copies of the spinner
// image, placed and mirrored at random, turning slowly in opposite
// directions.
#include <array>
#include <memory>

#include "platform/Display.h"

class Spinner {
public:
    static constexpr double DEFAULT_ALPHA = 0.15;
    static constexpr const char* IMAGE = "images/spinner.png";
    static constexpr double DRAW_RESOLUTION = 0.25;

    struct Wheel {
        plat::Ref<plat::Image> image;
        double phase = 0;  // starting rotation, degrees
        double speed = 0;  // degrees per frame
    };

    explicit Spinner(plat::Group& group, double alpha = DEFAULT_ALPHA);
    ~Spinner();
    Spinner(const Spinner&) = delete;
    Spinner& operator=(const Spinner&) = delete;

    // Turns both wheels by one frame.
    void update();
    // Removes both images; a second call does nothing.
    void destroy();

    const std::array<Wheel, 2>& wheels() const { return wheels_; }
    long long counter() const { return counter_; }
    // The group that holds both wheels; empty before creation and after destroy().
    plat::Group* layer() const { return layer_.get(); }

private:
    plat::Ref<plat::Group> layer_;  // holds both wheels
    std::array<Wheel, 2> wheels_;
    long long counter_ = 0;
};
