#pragma once
// The score: a whole number in six big digits (up to 999999).
#include "core/DigitDisplay.h"

class SevenDigitDisplay : public DigitDisplay {
public:
    static constexpr int POSITIONS = 6;
    SevenDigitDisplay(plat::Group& group, double x2, double yc, double dx, std::shared_ptr<plat::ImageSheet> sheet,
                      plat::SpriteSequence spec)
        : DigitDisplay(POSITIONS, group, x2, yc, dx, std::move(sheet), std::move(spec)) {}

private:
    void redraw(double v) override { drawWhole(v, 1, POSITIONS); }
};
