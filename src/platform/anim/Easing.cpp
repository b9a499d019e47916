// Easing curves for transitions: the usual polynomial, back and bounce
// curves, plus a linear there-and-back loop.
#include <algorithm>

#include "platform/Transitions.h"

namespace plat {
namespace {

// Sets how far OutBack passes its target: with 1.70158 the curve peaks at about 1.1 near t = 0.58,
// then settles at 1.
constexpr double kBackOvershoot = 1.70158;

double pow4(double v) { return v * v * v * v; }
double pow5(double v) { return v * v * v * v * v; }

// Four parabolas joined where each reaches 1. Since n is d squared, the first arc gives 1 at t =
// 1/d, and the second gives 0.25 + 0.75 = 1 there too, so there is no jump.
double outBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}

}  // namespace

double ease(Easing e, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (e) {
        case Easing::Linear: return t;
        case Easing::InQuad: return t * t;
        case Easing::OutQuad: return t * (2 - t);
        case Easing::InOutQuad: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::InQuart: return pow4(t);
        case Easing::OutQuart: return 1 - pow4(1 - t);
        // The factor makes the halves meet: 8 * 0.5^4 = 0.5 from either side.
        case Easing::InOutQuart: return t < 0.5 ? 8 * pow4(t) : 1 - 8 * pow4(1 - t);
        case Easing::InQuint: return pow5(t);
        case Easing::OutQuint: return 1 - pow5(1 - t);
        case Easing::InOutQuint: return t < 0.5 ? 16 * pow5(t) : 1 - 16 * pow5(1 - t);
        case Easing::OutBack: {
            double u = t - 1;
            return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
        }
        case Easing::OutBounce: return outBounce(t);
        // Ends at 0, not 1, so a finished tween with this easing rests at its start values.
        case Easing::ContinuousLoop: return t < 0.5 ? 2 * t : 2 * (1 - t);
    }
    return t;
}

}  // namespace plat
