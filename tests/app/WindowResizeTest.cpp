// The whole game in a real window (SDL's dummy video driver) that the player
// resizes: every screen stays whole on a window of any shape and is played
// with the mouse through the letterbox transform.
#include <SDL.h>
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "core/ScreenMetrics.h"
#include "platform/sdl/SdlDisplay.h"
#include "scene/Title.h"

namespace {

class WindowResizeGame : public GameFixture {
protected:
    SDL_Window* window() { return dynamic_cast<plat::SdlDisplay&>(display()).window(); }
    void resizeWindow(int w, int h) {
        SDL_SetWindowSize(window(), w, h);
        frames(2);
    }
    // Window pixels of a content point.
    std::pair<double, double> pixelOf(double x, double y) {
        const plat::ContentMetrics& m = display().metrics();
        return {(x - m.screenOriginX) / m.xScale, (y - m.screenOriginY) / m.yScale};
    }
    bool onScreen(const plat::DisplayObject& o) {
        const plat::Bounds b = o.contentBounds();
        auto [x0, y0] = pixelOf(b.xMin, b.yMin);
        auto [x1, y1] = pixelOf(b.xMax, b.yMax);
        const plat::ContentMetrics& m = display().metrics();
        return x0 >= 0 && y0 >= 0 && x1 <= m.pixelWidth && y1 <= m.pixelHeight;
    }
    void clickOn(const plat::DisplayObject& o) {
        const plat::Bounds b = o.contentBounds();
        auto [px, py] = pixelOf((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = SDL_GetWindowID(window());
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(px);
            e.button.y = static_cast<int>(py);
            SDL_PushEvent(&e);
            frames(1);
        }
    }
    bool dark(int px, int py) {
        const plat::Color c = display().readPixel(px, py);
        return c.r + c.g + c.b < 0.05f;
    }
};

}  // namespace

TEST_F(WindowResizeGame, LandscapeWindowShowsTheTitleWholeAndTheGameStartsWithTheMouse) {
    startToTitle({.window = true});
    resizeWindow(900, 600);
    EXPECT_NEAR(SCR->SCREEN_WIDTH, 1279.5, 1e-9);
    EXPECT_NEAR(SCR->SCREEN_HEIGHT, 853, 1e-9);
    EXPECT_NEAR(SCR->SCREEN_CENTER_X, 240, 1e-9);

    const Title* title = current<Title>();
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->playButton() && title->playButton()->group() && title->configButton());
    EXPECT_TRUE(onScreen(*title->playButton()->group())) << "play button inside the window";
    EXPECT_TRUE(onScreen(*title->configButton()->object())) << "gear button inside the window";
    screenshot("resize-title-900x600.png");

    clickOn(*title->playButton()->group());
    ASSERT_TRUE(waitForScene("scene.Select"));
    screenshot("resize-select-900x600.png");

    // The title built for this window is centred in it.
    backKey();
    ASSERT_TRUE(waitForScene("scene.Title"));
    frames(20);  // the play button's fly-in from the left
    const Title* again = current<Title>();
    ASSERT_NE(again, nullptr);
    const plat::Bounds b = again->playButton()->group()->contentBounds();
    EXPECT_NEAR(pixelOf((b.xMin + b.xMax) / 2, 0).first, 450, 1);
    EXPECT_FALSE(dark(450, 590)) << "the background reaches the bottom";
    EXPECT_FALSE(dark(20, 300)) << "and fills the bars";
    screenshot("resize-title-rebuilt-900x600.png");

    // Back to portrait: nothing of the screen is cut or left black.
    resizeWindow(540, 960);
    for (auto [px, py] : {std::pair{5, 5}, {535, 5}, {270, 480}, {5, 955}, {535, 955}})
        EXPECT_FALSE(dark(px, py)) << px << "," << py;
    EXPECT_TRUE(onScreen(*again->playButton()->group()));
    screenshot("resize-title-back-540x960.png");
}
