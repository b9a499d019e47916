#pragma once
// The game's time: a count of ticks shown as seconds with one decimal, in
// four digits, a decimal point and the tenths.
#include "core/DigitDisplay.h"

class TPSTimeDisplay : public DigitDisplay {
public:
    static constexpr int POSITIONS = 6;
    static constexpr int WHOLE_DIGITS = 4;
    static constexpr int PERIOD_PLACE = 11;  // place of the decimal point in the small-digit sequence
    static constexpr double TICKS_PER_SECOND = 30;

    TPSTimeDisplay(plat::Group& group, double x2, double yc, double dx, std::shared_ptr<plat::ImageSheet> sheet,
                   plat::SpriteSequence spec)
        : DigitDisplay(POSITIONS, group, x2, yc, dx, std::move(sheet), std::move(spec)) {}

private:
    void redraw(double ticks) override;
};
