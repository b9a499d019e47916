#pragma once
// A fingerprint of everything a display tree shows: two trees with the same
// signature draw the same picture. It reads what the painter reads (the
// transform, alpha, tint, blending, sizes, texture and frame, a text's string
// and look, clipping, the order of the children) and skips what the painter
// skips (hidden objects, and everything under an alpha of 0), so a change
// nobody can see does not count. Game code sets display properties as plain
// fields; comparing signatures is how the engine learns that one was set.
#include <cstdint>

#include "platform/DisplayObject.h"

namespace plat {

// The signature of root and everything under it, drawn at parentAlpha.
std::uint64_t pictureSignature(const DisplayObject& root, double parentAlpha = 1.0);

}  // namespace plat
