#pragma once
// The move count: a whole number in four small digits (up to 9999).
#include "core/DigitDisplay.h"

class TPSMoveDisplay : public DigitDisplay {
public:
    static constexpr int POSITIONS = 4;
    TPSMoveDisplay(plat::Group& group, double x2, double yc, double dx, std::shared_ptr<plat::ImageSheet> sheet,
                   plat::SpriteSequence spec)
        : DigitDisplay(POSITIONS, group, x2, yc, dx, std::move(sheet), std::move(spec)) {}

private:
    void redraw(double v) override { drawWhole(v, 1, POSITIONS); }
};
