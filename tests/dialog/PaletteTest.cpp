/*
 * Drives the colour palette dialog with simulated touches and checks the tint that results. The
 * fixture opens the options screen, taps swatch 6 and then addresses the picking surface in its
 * own units: a field 120 wide and 280 high, where y gives hue and x lowers saturation, above a
 * strip 32 high where x gives value. A touch leaves an update pending, and a frame turns it into
 * the tint seen in the settings, the background and the swatch. The surface helpers read the live
 * palette, so the dialog has to be open before they are used. The last test calls the point-to-HSV
 * mapping directly, without a screen.
 */
#include "dialog/Palette.h"

#include "scene/OptionsFixture.h"

namespace {

class PaletteTest : public OptionsFixture {
protected:
    // The options screen, then the palette from the custom swatch.
    void openPalette() {
        // Order matters: swatch 6 belongs to the options screen, so that screen has to be up
        // before the tap, and the overlay has to be up before palette() is checked.
        openOptions();
        tapSwatch(6);
        ASSERT_TRUE(waitForOverlay(Palette::NAME));
        ASSERT_NE(palette(), nullptr);
    }
    // A point of the picking surface in content units, from its top-left.
    void surfacePoint(double sx, double sy, double& x, double& y) const {
        // The bounds are read anew on each call, so tests state points relative to the surface and
        // do not depend on where the screen places it.
        const plat::Bounds b = palette()->surface()->contentBounds();
        x = b.xMin + sx;
        y = b.yMin + sy;
    }
    void touchSurface(double sx, double sy) {
        double x = 0, y = 0;
        surfacePoint(sx, sy, x, y);
        tapAt(x, y);
    }
    static void expectTint(const plat::Color& c, const RGB& rgb) {
        EXPECT_NEAR(c.r, rgb[0], 1e-6);
        EXPECT_NEAR(c.g, rgb[1], 1e-6);
        EXPECT_NEAR(c.b, rgb[2], 1e-6);
    }
    // The tint is everywhere it shows: the data, the background, the swatch.
    void expectTintShown(const RGB& rgb) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(data().backgroundTint[k], rgb[k], 1e-9) << k;
        expectTint(options()->background()->fill, rgb);
        // The background's mean colour, 144, 132, 116 of 255, times the tint.
        expectTint(options()->swatch(6)->rect->fill, {144.0 / 255 * rgb[0], 132.0 / 255 * rgb[1], 116.0 / 255 * rgb[2]});
    }
    void centre(const plat::DisplayObject& o, double& x, double& y) const { centreOf(o, x, y); }
};

}  // namespace

// The default tint 0.96, 0.85, 0.6 has maximum 0.96 and minimum 0.6. That gives value 0.96,
// saturation 0.36 / 0.96 = 0.375 and hue 60 * 0.25 / 0.36 = 125 / 3 degrees.
TEST_F(PaletteTest, OpensOnTheCurrentTintWithItsMarkersInPlace) {
    openPalette();
    const HSV hsv = palette()->currentHSV();
    EXPECT_NEAR(hsv[0], 125.0 / 3, 1e-9);
    EXPECT_NEAR(hsv[1], 0.375, 1e-9);
    EXPECT_NEAR(hsv[2], 0.96, 1e-9);
    const plat::Bounds s = palette()->surface()->contentBounds();
    EXPECT_NEAR(s.width(), 120, 1e-9);
    EXPECT_NEAR(s.height(), 312, 1e-9);
    EXPECT_NEAR((s.yMin + s.yMax) / 2, screen->centerY, 1e-9);
    double x = 0, y = 0;
    centre(*palette()->thumbHS(), x, y);
    // Saturation falls from left to right, so 0.375 puts the marker at (1 - 0.375) * 120 = 75
    // units. Hue runs down the 280 units of the field, so 125 / 3 degrees lies about 32.4 units
    // from the top.
    EXPECT_NEAR(x, s.xMin + 0.625 * 120, 1e-6);
    EXPECT_NEAR(y, s.yMin + 125.0 / 3 / 360 * 280, 1e-6);
    centre(*palette()->thumbV(), x, y);
    EXPECT_NEAR(x, s.xMin + 0.96 * 120, 1e-6);
    // The strip takes the lowest 32 of the 312 units, so 16 up from the bottom is its middle line.
    EXPECT_NEAR(y, s.yMax - 16, 1e-6);
    // The darkener shows value as its opacity, 1 - 0.96 = 0.04, so the field dims as value drops.
    EXPECT_NEAR(palette()->darkener()->alpha, 0.04, 1e-9);
    // Over the field, inset by one.
    const plat::Bounds d = palette()->darkener()->contentBounds();
    EXPECT_NEAR(d.yMin, s.yMin + 1, 1e-9);
    EXPECT_NEAR(d.yMax, s.yMin + 279, 1e-9);
    EXPECT_EQ(palette()->QAID, "DLG.PALT");
    EXPECT_EQ(traced("DLG.PALT"), (std::vector<std::string>{"createScene()", "willEnterScene()", "enterScene()"}));
    EXPECT_TRUE(screenshot("palette.png"));
}

// Corners and edges of the surface, each from the default tint's value 0.96.
TEST_F(PaletteTest, ATouchPicksTheColourUnderTheFinger) {
    struct Case {
        const char* what;
        double sx, sy;
        RGB rgb;
        double darkener;
    };
    const double v = 0.96;
    // On the field hue is y / 280 * 360, so y = 140 gives 180 degrees, cyan, and y = 280 gives
    // 360, the same red as 0. The left edge is full saturation and the right edge none. In the
    // strip x = 0 means value 0, which is black at any hue and makes the darkener opaque.
    const Case cases[] = {
        {"top-left corner: saturated red", 0, 0, {v, 0, 0}, 0.04},
        {"right edge of the field: grey", 120, 100, {v, v, v}, 0.04},
        {"bottom of the field: red again", 0, 280, {v, 0, 0}, 0.04},
        {"half way down, full saturation: cyan", 0, 140, {0, v, v}, 0.04},
        {"left end of the value strip: black", 0, 300, {0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The tint must be back at the default before the palette opens again, because a touch on
        // the field keeps the value the palette started with.
        USR->data->backgroundTint = {0.96, 0.85, 0.6};
        // From the second pass on, the dialog of the pass before is still open. Closing it returns
        // to the options screen, so only the first pass has to open that screen.
        if (palette()) {
            tapOn(palette()->closeButton()->object().get());
            ASSERT_TRUE(waitForNoOverlay());
        } else {
            openOptions();
        }
        tapSwatch(6);
        ASSERT_TRUE(waitForOverlay(Palette::NAME));
        touchSurface(c.sx, c.sy);
        expectTintShown(c.rgb);
        EXPECT_NEAR(palette()->darkener()->alpha, c.darkener, 1e-9);
        // The tap's colour has already been applied by now, so no update may be left waiting.
        EXPECT_FALSE(palette()->updatePending());
    }
}

TEST_F(PaletteTest, TheValueStripDarkensTheFieldAndKeepsHueAndSaturation) {
    openPalette();
    touchSurface(0, 0);    // red
    // The strip sets value to 60 / 120 = 0.5 and leaves hue and saturation from the first touch
    // alone, so red becomes 0.5, 0, 0.
    touchSurface(60, 300); // value one half
    expectTintShown({0.5, 0, 0});
    EXPECT_NEAR(palette()->darkener()->alpha, 0.5, 1e-9);
    double x = 0, y = 0;
    centre(*palette()->thumbV(), x, y);
    EXPECT_NEAR(x, palette()->surface()->contentBounds().xMin + 60, 1e-6);
}

// Moves only record the colour; the next frame applies the last of them once.
TEST_F(PaletteTest, DraggingAppliesTheLastPointOnTheNextFrame) {
    openPalette();
    double x = 0, y = 0;
    surfacePoint(0, 0, x, y);
    press(x, y);
    frames(1);
    expectTintShown({0.96, 0, 0});
    // This first move would give grey, as x = 120 is zero saturation. The second gives cyan, so
    // the result after the next frame shows which of the two was used.
    surfacePoint(120, 50, x, y);
    moveTo(x, y);
    surfacePoint(0, 140, x, y);
    moveTo(x, y);
    EXPECT_TRUE(palette()->updatePending());
    expectTintShown({0.96, 0, 0});  // nothing yet
    frames(1);
    expectTintShown({0, 0.96, 0.96});
    // Off the surface the focus goes and nothing is applied.
    moveTo(x - 50, y);
    frames(1);
    // x still held the left edge of the surface, so x - 50 lay outside it. The last colour stays
    // because leaving does not count as a pick on the edge.
    EXPECT_EQ(engine->events().focus(), nullptr);
    expectTintShown({0, 0.96, 0.96});
    // Back over it, the drag goes on.
    surfacePoint(120, 140, x, y);
    // No second press is made: the held gesture picks up again once it is back over the surface.
    // Zero saturation at value 0.96 gives the grey expected below.
    moveTo(x, y);
    frames(1);
    expectTintShown({0.96, 0.96, 0.96});
    release(x, y);
    frames(1);
    EXPECT_EQ(engine->events().focus(), nullptr);
}

// A touch in an inactive app is kept, not dropped. It stays pending over three frames with the old
// tint showing, and the first active frame applies it.
TEST_F(PaletteTest, NothingIsAppliedWhileTheAppIsInactive) {
    openPalette();
    PAU->isAppActive = false;
    touchSurface(0, 0);
    frames(3);
    expectTintShown({0.96, 0.85, 0.6});
    EXPECT_TRUE(palette()->updatePending());
    PAU->isAppActive = true;
    frames(1);
    expectTintShown({0.96, 0, 0});
}

TEST_F(PaletteTest, CloseReturnsToTheOptionsWithTheTintKeptAndSaved) {
    openPalette();
    touchSurface(120, 0);  // white at the default value
    tapOn(palette()->closeButton()->object().get());
    ASSERT_TRUE(waitForNoOverlay());
    EXPECT_EQ(palette(), nullptr);
    EXPECT_EQ(storyboard->getCurrentSceneName(), Options::NAME);
    // The index has to point at the custom swatch along with the tint, and both have to reach the
    // saved settings, not just the data in memory.
    EXPECT_EQ(data().backgroundTintIndex, 6);
    expectTintShown({0.96, 0.96, 0.96});
    EXPECT_DOUBLE_EQ(swatchAlpha(6), 1);
    const nlohmann::json saved = savedSettings();
    EXPECT_EQ(saved["backgroundTintIndex"], 6);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(saved["backgroundTint"][k].get<double>(), 0.96, 1e-9) << k;
    const std::vector<std::string> lines = traced("DLG.PALT");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "destroyScene()");
    EXPECT_EQ(traced("OPT").back(), "overlayEnded()");
    // The options screen takes touches again.
    tap("wantDrawNums64");
    EXPECT_TRUE(data().wantDrawNums);
    EXPECT_TRUE(screenshot("options_after_palette.png"));
}

TEST_F(PaletteTest, BackKeyClosesAndKeepsThePickedColour) {
    openPalette();
    touchSurface(0, 0);
    // This back key is used up by the dialog, so the options screen is still the current scene
    // afterwards.
    EXPECT_TRUE(pressBack());
    ASSERT_TRUE(waitForNoOverlay());
    EXPECT_EQ(storyboard->getCurrentSceneName(), Options::NAME);
    expectTintShown({0.96, 0, 0});
    // The next back key is the options screen's own; leaving saves the tint.
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Title");
    const nlohmann::json saved = savedSettings()["backgroundTint"];
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_NEAR(saved[0].get<double>(), 0.96, 1e-9);
    EXPECT_NEAR(saved[1].get<double>(), 0, 1e-9);
    EXPECT_NEAR(saved[2].get<double>(), 0, 1e-9);
}

// Closing without a touch still selects the custom swatch, moving the index from 5 to 6, but must
// leave the tint itself as it was.
TEST_F(PaletteTest, ClosingUntouchedKeepsTheOldTint) {
    USR->data->backgroundTint = {0.9, 0.9, 0.92};
    USR->data->backgroundTintIndex = 5;
    openPalette();
    // Saturation is (0.92 - 0.9) / 0.92, about 0.0217, so a nearly grey tint still has a usable
    // hue and saturation.
    EXPECT_NEAR(palette()->currentHSV()[1], 0.02 / 0.92, 1e-9);
    tapOn(palette()->closeButton()->object().get());
    ASSERT_TRUE(waitForNoOverlay());
    EXPECT_EQ(data().backgroundTintIndex, 6);
    expectTintShown({0.9, 0.9, 0.92});
    EXPECT_DOUBLE_EQ(swatchAlpha(5), 0.4);
}

// The options screen below cannot be touched while the dialog is open.
TEST_F(PaletteTest, TouchesOutsideTheDialogReachNothingBelow) {
    openPalette();
    const bool numsBefore = data().wantDrawNums;
    // The same button does switch the setting once the dialog has closed, so an unchanged value
    // here means the overlay kept the tap from it.
    tap("wantDrawNums64");
    EXPECT_EQ(data().wantDrawNums, numsBefore);
    EXPECT_NE(palette(), nullptr);
}

// applyPoint takes the old colour and a point and changes one part of it: up to y = 280 hue and
// saturation, below that value alone.
TEST(PaletteMath, PointsMapToHueSaturationAndValue) {
    struct Case {
        double x, y;
        HSV expected;
    };
    // None of the three start values is a limit, so a part that should have been kept shows up
    // clearly if it was overwritten. For example, 30, 70 gives hue 90 and saturation 0.75 with
    // value still 0.25, and y = 280 gives hue 360, not wrapped to 0.
    const HSV start{200, 0.5, 0.25};
    const Case cases[] = {
        {0, 0, {0, 1, 0.25}},       {120, 280, {360, 0, 0.25}}, {30, 70, {90, 0.75, 0.25}},
        {0, 281, {200, 0.5, 0}},    {120, 312, {200, 0.5, 1}},  {90, 300, {200, 0.5, 0.75}},
        {-5, 10, {360.0 / 28, 1, 0.25}},  // a hair outside is kept on the edge
    };
    for (const Case& c : cases) {
        const HSV got = Palette::applyPoint(start, c.x, c.y);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.expected[k], 1e-9) << c.x << "," << c.y << " [" << k << "]";
    }
}
