#pragma once
// How far up a column may be scrolled in a window.

// The lowest y of a column of contentHeight in a window whose top is at
// windowTop: the column's end then meets the window's end. windowTop when
// the column fits.
inline double lowestScrollY(double contentHeight, double windowTop, double windowHeight) {
    return contentHeight > windowHeight ? windowTop + windowHeight - contentHeight : windowTop;
}
