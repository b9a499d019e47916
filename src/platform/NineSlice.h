#pragma once
// A picture drawn at any size from nine slices of one image file: the four
// corners keep their size, the four edges stretch along their length and the
// middle stretches both ways. Framed boxes of every size share one picture.
#include <string>

#include "platform/Display.h"

namespace plat {

struct NineSlice {
    std::string file;
    double sourceInset = 0;  // width of the corner slices in the file, in pixels
    double inset = 0;        // their width on screen, in content units
};

// Builds the nine images in a new group inside `parent`, centred on (x, y),
// w x h units in all. Corners shrink to fit a box smaller than two of them.
// Empty when the file cannot be loaded.
Ref<Group> newNineSlice(Display& display, Group& parent, const NineSlice& look, double x, double y, double w,
                        double h);

}  // namespace plat
