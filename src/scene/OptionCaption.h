#pragma once
// The caption of the options screen: a toggle pressed says its name and its
// new state ("Dark theme: off") for about a second and a half, in a small
// wooden box on the copyright line between the back button and the peg
// plate, where it covers no control. The copyright line steps aside while it
// shows.
#include <string>

#include "platform/Display.h"

class OptionCaption {
public:
    static constexpr int SHOW_FRAMES = 45;  // 1.5 s at 30 frames a second
    static constexpr int FADE_FRAMES = 6;   // of them, the fade at the end
    static constexpr double TEXT_SIZE = 18;

    // The box, w x h centred on (x, y) in `parent`; `steps aside` is hidden
    // while a caption shows.
    OptionCaption(plat::Group& parent, double x, double y, double w, double h, plat::Ref<plat::Text> stepsAside);
    ~OptionCaption();
    OptionCaption(const OptionCaption&) = delete;
    OptionCaption& operator=(const OptionCaption&) = delete;

    // Shows the text at once, for SHOW_FRAMES from now; a caption showing is
    // replaced.
    void show(const std::string& text);
    // Once a frame: the countdown and the fade.
    void update();
    void destroy();

    bool isShowing() const { return framesLeft_ > 0; }
    std::string text() const;
    plat::Ref<plat::Group> box() const { return box_; }

private:
    void hide();

    plat::Group* parent_;
    double x_, y_, w_, h_;
    plat::Ref<plat::Text> stepsAside_;
    plat::Ref<plat::Group> box_;
    plat::Ref<plat::Text> text_;
    int framesLeft_ = 0;
};
