#pragma once
// Decides, frame by frame, whether the picture must be drawn again: when
// what the display tree shows has changed (its signature moved), when
// something outside the tree changed it (a resize, the window uncovered),
// and for a short while after either, since the software renderer's caches
// settle on an image's size only after it has held for a second of drawn
// frames: drawing on through that second leaves the same picture as drawing
// every frame would. A frame with none of that is left as it is on screen.
#include <cstdint>

namespace plat {

class RedrawGate {
public:
    // Drawn frames after the last change: the renderer's caches settle on a
    // size held for 30 drawn frames, and take one more to show it.
    static constexpr int kSettleFrames = 32;

    // True when the frame whose tree has this signature must be drawn.
    bool due(std::uint64_t signature) {
        if (!known_ || signature != last_) {
            known_ = true;
            last_ = signature;
            settling_ = kSettleFrames;
            return true;
        }
        if (settling_ > 0) {
            --settling_;
            return true;
        }
        return false;
    }
    // The next frame draws whatever the tree says.
    void invalidate() { known_ = false; }

private:
    std::uint64_t last_ = 0;
    bool known_ = false;
    int settling_ = 0;
};

}  // namespace plat
