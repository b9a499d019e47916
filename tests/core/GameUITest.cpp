/*
 * Checks buttons and layered texts by sending touches through the fixture and reading back scale,
 * focus and bounds. A press takes the touch focus, clicks and enlarges the button; the callback
 * runs only on a release that is still on it, while sliding off or cancelling gives the press up.
 * The texts are groups of offset copies that must change together and keep their alignment. Both
 * kinds are made through GUI on the shared layer.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

using plat::TouchPhase;

namespace {

class ButtonTest : public UiFixture {
protected:
    // A 64 x 64 sheet button centred at (100, 100).
    plat::Ref<Button> button(Button::Callback cb) { return GUI->makeButton(*layer, "undo64", 100, 100, cb); }
    int calls = 0;
    // Counts the calls and checks that each comes from the end of a touch. It captures the
    // fixture, so the returned callback must not outlive the test.
    Button::Callback counting() {
        return [this](const plat::TouchEvent& e) {
            ++calls;
            EXPECT_EQ(e.phase, TouchPhase::Ended);
            lastTarget = e.target;
        };
    }
    plat::DisplayObject* lastTarget = nullptr;
};

TEST_F(ButtonTest, MakesSheetAndFileButtonsAtTheirNaturalSize) {
    auto sheetButton = button({});
    ASSERT_TRUE(sheetButton);
    auto* o = sheetButton->object().get();
    EXPECT_DOUBLE_EQ(o->width(), 64);
    EXPECT_DOUBLE_EQ(o->height(), 64);
    EXPECT_EQ(o->parent(), layer.get());

    auto fileButton = GUI->makeButton(*layer, "images/buttonInfo.png", 10, 20, {});
    ASSERT_TRUE(fileButton);
    EXPECT_GT(fileButton->object()->width(), 0);
    EXPECT_DOUBLE_EQ(fileButton->object()->x, 10);

    // An unknown sheet frame or image file gives an empty reference instead of a button, so
    // callers have to check the result.
    EXPECT_FALSE(GUI->makeButton(*layer, "noSuchFrame", 0, 0, {}));
    EXPECT_FALSE(GUI->makeButton(*layer, "images/missing.png", 0, 0, {}));
}

TEST_F(ButtonTest, PressClicksAndReleaseActsOnce) {
    auto b = button(counting());
    touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(b->isFocus);
    EXPECT_DOUBLE_EQ(b->object()->xScale, 1.1);
    // Ten units off centre is still well inside the 64-unit button, whose edges lie 32 from its
    // centre, so the press survives the move.
    touch(TouchPhase::Moved, 110, 90);
    touch(TouchPhase::Ended, 110, 90);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(lastTarget, b->object().get());
    EXPECT_FALSE(b->isFocus);
    EXPECT_DOUBLE_EQ(b->object()->xScale, 1);
    EXPECT_EQ(events().focus(), nullptr);
}

// Leaving the button ends the press for good: scale and focus are restored at once, and coming
// back or releasing on it starts nothing. The one click comes from the original press.
TEST_F(ButtonTest, SlidingOffAbandonsAndSlidingBackDoesNotRearm) {
    auto b = button(counting());
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Moved, 200, 100);  // off the button
    EXPECT_FALSE(b->isFocus);
    EXPECT_DOUBLE_EQ(b->object()->xScale, 1);
    EXPECT_EQ(events().focus(), nullptr);
    touch(TouchPhase::Moved, 100, 100);  // back on
    EXPECT_FALSE(b->isFocus);
    EXPECT_DOUBLE_EQ(b->object()->xScale, 1);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, CancelledPressDoesNothing) {
    auto b = button(counting());
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Cancelled, 100, 100);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(b->isFocus);
}

TEST_F(ButtonTest, ReleaseOfATouchThatBeganElsewhereDoesNothing) {
    auto b = button(counting());
    // The press must begin on the button. A finger that merely slides onto it never gives it the
    // focus, so its release is ignored.
    touch(TouchPhase::Began, 300, 300);
    touch(TouchPhase::Moved, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, DisabledButtonLetsTouchesAndTapsThroughSilently) {
    int belowTouches = 0, belowTaps = 0;
    auto below = display().newRect(*layer, 100, 100, 200, 200);
    // The comma expression counts the event and then returns true, which marks it as handled. The
    // rectangle below thus sees both phases of the touch and the single tap that follows from
    // them.
    below->onTouch = [&](const plat::TouchEvent&) { return ++belowTouches, true; };
    below->onTap = [&](const plat::TapEvent&) { return ++belowTaps, true; };
    auto b = button(counting());
    b->disabled = true;
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(belowTouches, 2);
    EXPECT_EQ(belowTaps, 1);
    EXPECT_DOUBLE_EQ(b->object()->xScale, 1);
}

TEST_F(ButtonTest, BaseAndPressScalesAndTheChildFollow) {
    auto b = button(counting());
    auto label = display().newRect(*layer, 100, 100, 10, 10);
    b->object()->xScale = b->object()->yScale = 0.6;
    // baseScale is the scale a release returns to. It has to be set along with the object's own
    // scale, or the button would jump to 1 after the first press.
    b->baseScale = 0.6;
    b->pressScale = 0.65;
    // The label is a sibling on the layer, not part of the button's object, so it follows only
    // because the button sets its scale too.
    b->child = label;
    touch(TouchPhase::Began, 100, 100);
    EXPECT_DOUBLE_EQ(b->object()->xScale, 0.65);
    EXPECT_DOUBLE_EQ(b->object()->yScale, 0.65);
    EXPECT_DOUBLE_EQ(label->xScale, 0.65);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_DOUBLE_EQ(b->object()->xScale, 0.6);
    EXPECT_DOUBLE_EQ(b->object()->yScale, 0.6);
    EXPECT_DOUBLE_EQ(label->yScale, 0.6);
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonTest, SilentButtonStillActs) {
    auto b = button(counting());
    b->silent = true;
    b->pressScale = 1.005;
    touch(TouchPhase::Began, 100, 100);
    EXPECT_DOUBLE_EQ(b->object()->xScale, 1.005);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(calls, 1);
}

// Distance is measured in the parent's units. The dialog is scaled by 2, so 30 units on screen are
// 15 for the button, within its radius of 20, and 45 are 22.5, outside it. Measured on screen, the
// first move would already have dropped the press.
TEST_F(ButtonTest, RoundButtonMeasuresInItsParentsUnits) {
    // A keypad key inside a dialog that is moved and scaled.
    auto dialog = display().newGroup(*layer);
    dialog->x = 200;
    dialog->y = 300;
    dialog->xScale = dialog->yScale = 2;
    auto circle = display().newCircle(*dialog, 10, 10, 20);
    // With no position given, the circle stays where it was placed in the dialog.
    auto b = GUI->makeButtonFromObject(dialog.get(), circle, std::nullopt, std::nullopt, counting());
    b->radius = 20;
    // The key's centre is at (220, 320) on screen, 40 units of radius.
    touch(TouchPhase::Began, 220, 320);
    touch(TouchPhase::Moved, 250, 320);  // 15 of its own units from the centre
    EXPECT_TRUE(b->isFocus);
    touch(TouchPhase::Moved, 265, 320);  // 22.5: off
    EXPECT_FALSE(b->isFocus);
    touch(TouchPhase::Ended, 220, 320);
    EXPECT_EQ(calls, 0);
}

TEST_F(ButtonTest, CallbackMayRemoveItsOwnButton) {
    plat::Ref<Button> b;
    b = button([&](const plat::TouchEvent&) {
        ++calls;
        // Clears the test's own reference while the button is still handling the release, so the
        // button has to last until its handler returns.
        GUI->destroyButton(b);
    });
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(b);
    GUI->destroyButton(b);  // absent: nothing
}

TEST_F(ButtonTest, FromObjectSetsPositionOnlyWhereGivenAndMovesToTop) {
    auto other = display().newGroup(*layer);
    auto r = display().newRect(*other, 5, 6, 10, 10);
    // Gives the layer a later child, so that ending up last proves the object was moved to the
    // top.
    display().newRect(*layer, 0, 0, 1, 1);
    auto b = GUI->makeButtonFromObject(layer.get(), r, 50, std::nullopt, {});
    EXPECT_DOUBLE_EQ(r->x, 50);
    EXPECT_DOUBLE_EQ(r->y, 6);
    EXPECT_EQ(layer->child(layer->numChildren() - 1), r.get());
    EXPECT_FALSE(b->silent);
}

class ShadowTextTest : public UiFixture {};

// The x given is the right end, so longer text must grow to the left. The position has to be
// worked out again on each setText(), for the face and the shadow alike.
TEST_F(ShadowTextTest, RightAlignedTextKeepsItsRightEnd) {
    auto t = GUI->newShadowText(*layer, 400, 50, "12", GameUI::uiFontName, 24, plat::TextAlign::Right,
                                {1, 1, 1, 1}, {0, 0, 0, 1});
    double right = t->group->contentBounds().xMax;
    double left = t->group->contentBounds().xMin;
    EXPECT_NEAR(right, 400, 0.5);
    t->setText("123456");
    EXPECT_NEAR(t->group->contentBounds().xMax, right, 0.5);
    EXPECT_LT(t->group->contentBounds().xMin, left - 10);
    EXPECT_EQ(t->fore->text(), "123456");
    EXPECT_EQ(t->shad->text(), "123456");
}

TEST_F(ShadowTextTest, FaceLiesUpRightOfTheShadowAndOnTop) {
    auto t = GUI->newShadowText(*layer, 240, 100, "Hello", GameUI::uiFontName, 24, plat::TextAlign::Center,
                                {1, 1, 1, 1}, {0, 0, 0, 1});
    auto fb = t->fore->contentBounds(), sb = t->shad->contentBounds();
    // y grows downwards, so -2 means the face lies above its shadow. Children are drawn in order,
    // and index 1 is therefore the one on top.
    EXPECT_NEAR(fb.xMin - sb.xMin, 2, 1e-9);
    EXPECT_NEAR(fb.yMin - sb.yMin, -2, 1e-9);
    EXPECT_EQ(t->group->child(1), t->fore.get());
    // The pair as a whole is centred on the given x, not the face or the shadow alone.
    EXPECT_NEAR((t->group->contentBounds().xMin + t->group->contentBounds().xMax) / 2, 240, 1e-6);
    t->destroy();
    EXPECT_FALSE(t->fore);
    EXPECT_EQ(layer->numChildren(), 0);
    t->destroy();
}

TEST_F(ShadowTextTest, EmbossedTextStacksThreeTexts) {
    auto t = GUI->newEmbossedText(*layer, 240, 100, "Hi", GameUI::uiFontName, 24, plat::TextAlign::Center,
                                  {1, 1, 1, 1}, {0, 0, 0, 1}, {1, 1, 0, 1});
    // The light copy and the shadow lie 4 units apart, twice the offset between face and shadow in
    // the two-layer text. The face is the last of the three children, so it covers both.
    EXPECT_NEAR(t->lite->contentBounds().xMin - t->shad->contentBounds().xMin, 4, 1e-9);
    EXPECT_EQ(t->group->child(2), t->fore.get());
    t->setText("Ho");
    EXPECT_EQ(t->lite->text(), "Ho");
    t->destroy();
    EXPECT_EQ(layer->numChildren(), 0);
}

}  // namespace
