#pragma once
// A row of digit sprites from the UI sheet, drawn right-aligned with leading
// zeros hidden. The score, time and move displays differ only in their
// number of positions and in how a value becomes digits.
#include <memory>
#include <optional>
#include <vector>

#include "platform/Display.h"

class DigitDisplay {
public:
    virtual ~DigitDisplay() = default;
    DigitDisplay(const DigitDisplay&) = delete;
    DigitDisplay& operator=(const DigitDisplay&) = delete;

    // Stores the value; redraws when it differs from the previous one or
    // when forced. After destroy the value is still stored.
    void update(double newValue, bool force = false);
    // Opacity of every position.
    void setAlpha(double alpha);
    // Removes every sprite; a second call does nothing.
    void destroy();

    bool destroyed() const { return spriteList.empty(); }
    int positions() const { return positions_; }

    std::vector<plat::Ref<plat::Sprite>> spriteList;  // left to right; empty after destroy
    std::shared_ptr<plat::ImageSheet> sheet;
    plat::SpriteSequence spec;
    double x2 = 0, yc = 0, dx = 0;
    std::optional<double> value;

protected:
    // Builds `positions` sprites showing place 1 (the digit 0), rightmost
    // centre at (x2, yc), `dx` apart.
    DigitDisplay(int positions, plat::Group& group, double x2, double yc, double dx,
                 std::shared_ptr<plat::ImageSheet> sheet, plat::SpriteSequence spec);

    virtual void redraw(double v) = 0;
    // Shows a whole number in positions [first, first + count), leading
    // zeros hidden, limited to 0 .. 10^count - 1.
    void drawWhole(double v, int first, int count);
    // Shows one place of the sequence at a position, visible or hidden.
    void show(int position, int place, bool visible);

private:
    int positions_;
};
