#pragma once
// The mixer's output stage: samples up to the knee pass unchanged, louder
// ones bend smoothly towards full scale and never pass it, so many
// overlapping effects are squashed rather than clicked off.
#include <cmath>

namespace plat::audio {

inline constexpr float kClipKnee = 0.8f;

inline float softClip(float x) {
    const float a = std::fabs(x);
    if (a <= kClipKnee) return x;
    if (!std::isfinite(a)) return std::isnan(x) ? 0.0f : std::copysign(1.0f, x);
    const float room = 1.0f - kClipKnee;
    return std::copysign(kClipKnee + room * std::tanh((a - kClipKnee) / room), x);
}

}  // namespace plat::audio
