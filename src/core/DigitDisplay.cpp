/*
 * Shows a number as a row of sprites, one digit each. update stores the value and, when it
 * changed, calls the subclass's redraw, which can use drawWhole to split a number into digits and
 * show to set single sprites. An empty row counts as destroyed, which also covers a missing engine
 * or sheet.
 */
#include "core/DigitDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"

DigitDisplay::DigitDisplay(int positions, plat::Group& group, double x2_, double yc_, double dx_,
                           std::shared_ptr<plat::ImageSheet> sheet_, plat::SpriteSequence spec_)
    : sheet(std::move(sheet_)), spec(std::move(spec_)), x2(x2_), yc(yc_), dx(dx_), positions_(positions) {
    plat::Engine* e = plat::engine();
    if (!e || !sheet) return;
    spriteList.reserve(static_cast<size_t>(positions));
    for (int i = 1; i <= positions; ++i) {
        auto sprite = e->display().newSprite(group, sheet, {spec});
        if (auto* s = sprite.get()) {
            s->setFrame(1);
            // Places count back from the right: 4 positions with x2 = 300 and dx = 20 stand at
            // 240, 260, 280 and 300.
            s->x = x2 - (positions - i) * dx;
            s->y = yc;
        }
        spriteList.push_back(sprite);
    }
}

void DigitDisplay::update(double newValue, bool force) {
    std::optional<double> previous = value;
    value = newValue;
    if (destroyed()) return;
    // The first update has no previous value and therefore draws.
    if (previous && *previous == newValue && !force) return;
    redraw(newValue);
}

void DigitDisplay::setAlpha(double alpha) {
    for (auto& ref : spriteList) {
        if (auto* s = ref.get()) s->alpha = alpha;
    }
}

void DigitDisplay::destroy() {
    for (auto& ref : spriteList) {
        if (auto* s = ref.get()) s->removeSelf();
    }
    spriteList.clear();
}

// Takes digits from the left by shrinking the divisor. For 47.9 in 3 positions, the value becomes
// 47 and the digits are 0 (hidden), 4 and 7, shown as places 5 and 8. With 3 positions, 1200 shows
// as 999.
void DigitDisplay::drawWhole(double v, int first, int count) {
    double largest = std::pow(10.0, count) - 1;
    // Below zero and not-a-number show 0 rather than garbage digits.
    v = std::isnan(v) ? 0 : std::clamp(std::floor(v), 0.0, largest);
    auto whole = static_cast<long long>(v);
    long long divisor = static_cast<long long>(largest) + 1;
    bool leading = true;
    for (int i = 1; i <= count; ++i) {
        divisor /= 10;
        int digit = static_cast<int>((whole / divisor) % 10);
        // The last digit is visible even when it is 0, so a value of 0 shows one 0 instead of an
        // empty row.
        if (i == count) leading = false;
        show(first + i - 1, digit + 1, !leading || digit != 0);
        if (digit != 0) leading = false;
    }
}

void DigitDisplay::show(int position, int place, bool visible) {
    // Positions count from 1; one outside the row is ignored.
    if (position < 1 || position > static_cast<int>(spriteList.size())) return;
    if (auto* s = spriteList[static_cast<size_t>(position - 1)].get()) {
        s->setFrame(place);
        s->isVisible = visible;
    }
}
