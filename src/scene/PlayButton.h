#pragma once
// The title's big play button: the play128 face with a glow64 shine over
// it, drawn additively, that pulses and turns for two seconds of every four.
// The group is made a push button by the UI kit; the press action is the
// caller's.
#include "core/Button.h"
#include "platform/Display.h"

class PlayButton {
public:
    static constexpr double SIZE = 128;
    static constexpr double SHINE_START_ALPHA = 0.1;
    static constexpr int CYCLE_FRAMES = 120;  // the shine shows in the first half

    // Builds the group inside `parent` at (x, y) and makes it a button.
    PlayButton(plat::Group& parent, double x, double y, Button::Callback onPress, int phase = 0);
    ~PlayButton();
    PlayButton(const PlayButton&) = delete;
    PlayButton& operator=(const PlayButton&) = delete;

    // One frame of the glow, for the owner's frame counter.
    void update(int frameCount);
    // Removes the shine, the face and the group; a second call does nothing.
    void destroy();

    const plat::Ref<plat::Group>& group() const { return group_; }
    const plat::Ref<plat::Image>& shine() const { return shine_; }
    const plat::Ref<plat::Image>& frame() const { return frame_; }
    const plat::Ref<Button>& button() const { return button_; }

private:
    plat::Ref<plat::Group> group_;
    plat::Ref<plat::Image> frame_;
    plat::Ref<plat::Image> shine_;
    plat::Ref<Button> button_;
    int phase_ = 0;
};
