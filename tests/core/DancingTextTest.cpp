/*
 * Checks a text whose letters are separate objects that sway and fade, by stepping it one update()
 * at a time on a test engine. setState() picks the phase, and update() moves the alpha by the
 * reveal or conceal step and passes to the next state when the fade ends. While the text is shown
 * a counter drives the sway, so positions can be computed exactly from the number of updates.
 * Tests that measure a reveal set Hidden first, so that it starts from alpha 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "core/DancingText.h"
#include "core/GameUI.h"

namespace {

using State = DancingText::State;

class DancingTextTest : public ::testing::Test {
protected:
    // Places the text on the engine's stage, centred on x. The result must be destroyed before the
    // engine, which holds here because tests keep it in a local variable.
    std::unique_ptr<DancingText> make(const std::string& text, double x = 240, double xspacing = 36) {
        DancingText::Params p;
        p.group = &te.engine->display().stage();
        p.text = text;
        p.x = x;
        p.y = 400;
        p.fontName = GameUI::uiFontName;
        p.fontSize = 48;
        p.xspacing = xspacing;
        p.shadowOffset = 4;
        return std::make_unique<DancingText>(p);
    }
    // Frames until the state changes from `from`.
    int framesIn(DancingText& t, State from) {
        int n = 0;
        // The limit makes a state that never ends show up as a wrong count instead of a hanging
        // test.
        while (t.state() == from && n < 1000) {
            t.update();
            ++n;
        }
        return n;
    }
    TestEngine te;
};

TEST_F(DancingTextTest, LettersSitAtTheirBasePositionsWithShadowsBelowLeft) {
    auto t = make("DONE");
    ASSERT_EQ(t->letters().size(), 4u);
    // Four letters 36 apart centred on 240 start at 240 - 1.5 * 36 = 186.
    const double xs[] = {186, 222, 258, 294};
    for (size_t i = 0; i < 4; ++i) {
        const auto& l = t->letters()[i];
        EXPECT_DOUBLE_EQ(l.baseX, xs[i]);
        EXPECT_DOUBLE_EQ(l.baseY, 400);
        EXPECT_DOUBLE_EQ(l.glyph->x, xs[i]);
        EXPECT_DOUBLE_EQ(l.shadow->x, xs[i] - 4);
        EXPECT_DOUBLE_EQ(l.shadow->y, 404);
        EXPECT_NEAR(l.shadow->fill.a, 0.5, 1e-6);
        EXPECT_EQ(l.glyph->text(), std::string(1, "DONE"[i]));
    }
    EXPECT_EQ(t->state(), State::None);
}

// With no spacing given the letters stand one font size apart: 20 for the first text and 12 for
// the second, which sets no size either. Neither text is given a group.
TEST_F(DancingTextTest, DefaultsFollowTheFontSize) {
    DancingText::Params p;
    p.text = "AB";
    p.fontSize = 20;
    DancingText t(p);
    EXPECT_DOUBLE_EQ(t.letters()[1].baseX - t.letters()[0].baseX, 20);
    DancingText::Params q;
    q.text = "AB";
    DancingText u(q);
    EXPECT_DOUBLE_EQ(u.letters()[1].baseX - u.letters()[0].baseX, 12);
    EXPECT_DOUBLE_EQ(u.revealStep(), 0.02);
    EXPECT_DOUBLE_EQ(u.concealStep(), -0.02);
}

TEST_F(DancingTextTest, RevealAndConcealTakeTheirFrameCounts) {
    auto t = make("GREAT!");
    t->setAlphaDeltas(0.05, -0.04);
    t->setState(State::Hidden);
    t->setState(State::Reveal);
    EXPECT_TRUE(t->isVisible());
    EXPECT_DOUBLE_EQ(t->alpha(), 0);
    // A step of 0.05 needs 20 updates from 0 to 1, and 0.04 needs 25 back. One frame of tolerance
    // allows for rounding in the added steps, but the end values must be exact.
    EXPECT_NEAR(framesIn(*t, State::Reveal), 20, 1);
    EXPECT_EQ(t->state(), State::Visible);
    EXPECT_DOUBLE_EQ(t->alpha(), 1);
    t->setState(State::Conceal);
    EXPECT_NEAR(framesIn(*t, State::Conceal), 25, 1);
    EXPECT_EQ(t->state(), State::Hidden);
    EXPECT_DOUBLE_EQ(t->alpha(), 0);
}

// With a single delta the conceal step is its negative. Flash covers the fade in alone, about 10
// updates at 0.1, and then passes to Conceal without stopping at Visible.
TEST_F(DancingTextTest, FlashFadesInThenStraightOut) {
    auto t = make("TAP");
    t->setAlphaDeltas(0.1);
    EXPECT_DOUBLE_EQ(t->concealStep(), -0.1);
    t->setState(State::Hidden);
    t->setState(State::Flash);
    EXPECT_NEAR(framesIn(*t, State::Flash), 10, 1);
    EXPECT_EQ(t->state(), State::Conceal);
    EXPECT_NEAR(framesIn(*t, State::Conceal), 10, 1);
    EXPECT_EQ(t->state(), State::Hidden);
}

TEST_F(DancingTextTest, ConcealingAHiddenTextShowsNothingAndEndsHidden) {
    auto t = make("DONE");
    t->setState(State::Visible);
    t->setState(State::Hidden);
    t->setState(State::Conceal);
    // The default conceal step of 0.02 would take 50 updates from full alpha, so 60 would expose a
    // text that became visible again and faded out.
    for (int i = 0; i < 60; ++i) {
        t->update();
        EXPECT_FALSE(t->isVisible());
    }
    EXPECT_EQ(t->state(), State::Hidden);
}

// Reveal is asked for, but the text is already fully shown, so alpha stays 1 and the counter runs
// on from 50 to 51. A restart would make the text blink and jump.
TEST_F(DancingTextTest, SetTextWhileVisibleChangesLettersAtOnceAndKeepsDancing) {
    auto t = make("DONE");
    t->setState(State::Visible);
    for (int i = 0; i < 50; ++i) t->update();
    t->setText("GOOD!", State::Reveal);
    EXPECT_DOUBLE_EQ(t->alpha(), 1);
    EXPECT_EQ(t->counter(), 50);
    ASSERT_EQ(t->letters().size(), 5u);
    EXPECT_EQ(t->letters()[4].glyph->text(), "!");
    EXPECT_DOUBLE_EQ(t->letters()[0].baseX, 240 - 2 * 36);
    t->update();
    EXPECT_EQ(t->state(), State::Visible);
    EXPECT_EQ(t->counter(), 51);
    t->setText("OK");
    EXPECT_EQ(t->letters().size(), 2u);
    EXPECT_EQ(t->group()->child(1)->kind(), plat::Kind::Group);
    // Two children for "OK" show that the five old letters were removed, not just hidden.
    EXPECT_EQ(static_cast<plat::Group*>(t->group()->child(1))->numChildren(), 2);
}

// The counter advances after the letters are placed, so 100 updates leave them as drawn for 99.
// Letters count from 1 in the phase, and each lags its neighbour by a fixed angle.
TEST_F(DancingTextTest, SwayFollowsTheCounterLetterByLetter) {
    auto t = make("ABC");
    t->xAmplitude = 2;
    t->yAmplitude = 5;
    t->setState(State::Visible);
    for (int i = 0; i < 100; ++i) t->update();
    // The last frame danced with c = 99.
    const double c = 99;
    const double ySway = std::sin(0.02 * c) * 5, xSway = std::sin(0.014 * c) * 2;
    for (int i = 1; i <= 3; ++i) {
        const auto& l = t->letters()[static_cast<size_t>(i - 1)];
        EXPECT_NEAR(l.glyph->x, l.baseX + std::cos(0.2 * c + 0.4 * i) * xSway, 1e-9);
        EXPECT_NEAR(l.glyph->y, l.baseY + std::sin(0.2 * c + 0.5 * i) * ySway, 1e-9);
        EXPECT_NEAR(l.shadow->x, l.glyph->x - 4, 1e-9);
    }
    // Revealing from hidden restarts still.
    t->setState(State::Hidden);
    t->setState(State::Reveal);
    EXPECT_EQ(t->counter(), 0);
    t->update();
    // At counter 0 the sway factor is sin(0) = 0, so the first frame puts the letter exactly on
    // its base.
    EXPECT_DOUBLE_EQ(t->letters()[0].glyph->y, t->letters()[0].baseY);
}

TEST_F(DancingTextTest, HiddenAndNoneDoNotDanceAndDestroyRemovesAll) {
    auto t = make("AB");
    t->update();
    EXPECT_EQ(t->counter(), 0);
    auto& stage = te.engine->display().stage();
    int before = stage.numChildren();
    t->destroy();
    // The whole text hangs under one group, so the stage loses a single child.
    EXPECT_EQ(stage.numChildren(), before - 1);
    // Calls after destroy(), a second destroy() included, must do no harm.
    t->update();
    t->setText("X", State::Reveal);
    t->destroy();
}

}  // namespace
