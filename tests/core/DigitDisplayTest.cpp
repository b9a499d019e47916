/*
 * Checks the row-of-sprites number displays for score, time and moves by turning the sprites back
 * into text. The fixture builds each display on the shared layer through GUI, a test feeds it a
 * value with update(), and shown() reads visibility and frame numbers to give the string a player
 * would see. The cases cover hidden leading zeros, upper limits, the conversion of ticks to
 * seconds, skipped redraws and use after destroy().
 */
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"

namespace {

// What a display shows: its digits, '.' for the decimal point, ' ' for a
// hidden position.
std::string shown(const DigitDisplay& d) {
    std::string s;
    for (const auto& ref : d.spriteList) {
        const plat::Sprite* sp = ref.get();
        if (!sp || !sp->isVisible) {
            s += ' ';
            continue;
        }
        // Digit frames count from 1, so frame 1 is '0' and frame 8 is '7'. The decimal point has a
        // frame of its own and must be tested for first.
        s += sp->frame() == TPSTimeDisplay::PERIOD_PLACE ? '.' : static_cast<char>('0' + sp->frame() - 1);
    }
    return s;
}

class DigitDisplayTest : public UiFixture {
protected:
    std::unique_ptr<SevenDigitDisplay> score() {
        return GUI->newSevenDigitDisplay(*layer, 452, 40, 46, CSH->uiSheet, CSH->bignumSpriteSpec);
    }
    std::unique_ptr<TPSTimeDisplay> time() {
        return GUI->newTPSTimeDisplay(*layer, 464, 85, 12, CSH->uiSheet, CSH->smallnumSpriteSpec);
    }
    std::unique_ptr<TPSMoveDisplay> moves() {
        return GUI->newTPSMoveDisplay(*layer, 464, 110, 12, CSH->uiSheet, CSH->smallnumSpriteSpec);
    }
};

TEST_F(DigitDisplayTest, NewDisplaysShowZeroEverywhereAtTheirPositions) {
    auto s = score();
    ASSERT_EQ(s->spriteList.size(), 6u);
    EXPECT_EQ(shown(*s), "000000");
    // The x given at creation is that of the last digit; the others extend to the left in steps of
    // the spacing, so the first of six sits at 452 - 5 * 46 = 222.
    EXPECT_DOUBLE_EQ(s->spriteList[0]->x, 452 - 5 * 46);
    EXPECT_DOUBLE_EQ(s->spriteList[5]->x, 452);
    EXPECT_DOUBLE_EQ(s->spriteList[5]->width(), 48);
    EXPECT_EQ(time()->spriteList.size(), 6u);
    auto m = moves();
    EXPECT_EQ(m->spriteList.size(), 4u);
    EXPECT_DOUBLE_EQ(m->spriteList[0]->width(), 14);
}

TEST_F(DigitDisplayTest, WholeNumbersHideLeadingZerosAndStopAtTheirLimit) {
    auto s = score();
    auto m = moves();
    struct Case {
        double value;
        const char* score;
        const char* moves;
    };
    // Fractions are cut (12.7 shows 12), negative values show 0, and a value too large for the
    // positions shows all nines. 10000 therefore still fits the six-digit score but becomes 9999
    // in the four-digit moves display.
    const Case cases[] = {
        {0, "     0", "   0"},     {407, "   407", " 407"},      {12.7, "    12", "  12"},
        {1000, "  1000", "1000"},  {10000, " 10000", "9999"},    {1000000, "999999", "9999"},
        {100200, "100200", "9999"}, {-3, "     0", "   0"},
    };
    for (const auto& c : cases) {
        s->update(c.value, true);
        m->update(c.value, true);
        EXPECT_EQ(shown(*s), c.score) << c.value;
        EXPECT_EQ(shown(*m), c.moves) << c.value;
    }
}

TEST_F(DigitDisplayTest, TimeShowsSecondsAndTenthsFromTicks) {
    auto t = time();
    // 30 ticks make a second and tenths are cut: 29 ticks are 0.966 s and show 0.9. Only the whole
    // seconds are limited: 300045 ticks are 10001.5 s, shown as 9999 with the tenths still
    // running, so 9999.5.
    const std::pair<double, const char*> cases[] = {
        {0, "   0.0"},      {3, "   0.1"},      {29, "   0.9"},      {30, "   1.0"},
        {45, "   1.5"},     {3000, " 100.0"},   {299997, "9999.9"}, {300000 + 45, "9999.5"},
    };
    for (const auto& [ticks, text] : cases) {
        t->update(ticks, true);
        EXPECT_EQ(shown(*t), std::string(text)) << ticks;
    }
}

TEST_F(DigitDisplayTest, UnforcedUpdateWithTheSameValueRedrawsNothing) {
    auto s = score();
    s->update(120);
    EXPECT_EQ(shown(*s), "   120");
    // Tamper with a sprite: only a redraw puts it back.
    s->spriteList[5]->setFrame(8);
    s->update(120);
    EXPECT_EQ(shown(*s), "   127");
    // Forcing redraws even though the value is unchanged, which repairs the altered sprite.
    s->update(120, true);
    EXPECT_EQ(shown(*s), "   120");
    s->update(121);
    EXPECT_EQ(shown(*s), "   121");
}

TEST_F(DigitDisplayTest, AlphaReachesEveryPositionAndDestroyEndsDrawing) {
    auto t = time();
    t->setAlpha(0.9);
    for (const auto& ref : t->spriteList) EXPECT_DOUBLE_EQ(ref->alpha, 0.9);
    int before = layer->numChildren();
    t->destroy();
    EXPECT_EQ(layer->numChildren(), before - 6);
    EXPECT_TRUE(t->spriteList.empty());
    // After destroy() there are no sprites left, yet update() still records the value, and
    // setAlpha() and a second destroy() have nothing to act on.
    t->update(90);
    EXPECT_EQ(t->value, 90);
    t->setAlpha(0.5);
    t->destroy();
}

}  // namespace
