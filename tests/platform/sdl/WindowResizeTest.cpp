// A real window (SDL's dummy video driver) resized through SDL: the content
// area keeps its size, is shown whole and centred with bars, and mouse
// presses map through the same transform as the drawing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "GameFixture.h"
#include "platform/sdl/SdlDisplay.h"

using namespace plat;

namespace {

class WindowResizeTest : public GameFixture {
protected:
    void SetUp() override { startEngine({.window = true}); }

    SDL_Window* window() { return dynamic_cast<SdlDisplay&>(display()).window(); }
    // Resizes the window as the player would and lets the engine see it.
    void resizeWindow(int w, int h) {
        SDL_SetWindowSize(window(), w, h);
        frames(1);
    }
    void mouse(Uint32 type, int px, int py) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = px;
        e.button.y = py;
        SDL_PushEvent(&e);
    }
    void click(int px, int py) {
        mouse(SDL_MOUSEBUTTONDOWN, px, py);
        mouse(SDL_MOUSEBUTTONUP, px, py);
        frames(1);
    }
    bool white(int px, int py) {
        const Color c = display().readPixel(px, py);
        return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
    }
};

}  // namespace

TEST_F(WindowResizeTest, ContentAreaStaysWholeAndTouchesFollowTheSameTransform) {
    ASSERT_NE(window(), nullptr);
    int resizes = 0;
    events().addResizeListener([&] { ++resizes; });
    // The content area, white, and what it was touched at.
    auto area = display().newRect(display().stage(), 240, 426.5, 480, 853);
    area->fill = {1, 1, 1, 1};
    std::vector<std::pair<double, double>> touches;
    area->onTouch = [&](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) touches.emplace_back(e.x, e.y);
        return true;
    };

    resizeWindow(900, 600);
    EXPECT_EQ(resizes, 1);
    const ContentMetrics& m = display().metrics();
    EXPECT_EQ(m.pixelWidth, 900);
    EXPECT_EQ(m.pixelHeight, 600);
    EXPECT_DOUBLE_EQ(m.contentWidth, 480);
    EXPECT_DOUBLE_EQ(m.contentHeight, 853);
    EXPECT_NEAR(m.actualContentWidth, 1279.5, 1e-9);
    EXPECT_NEAR(m.screenOriginX, -399.75, 1e-9);
    // The whole area on screen, 337.6 pixels wide from x = 281.2, and bars.
    EXPECT_TRUE(white(283, 1) && white(617, 1) && white(283, 598) && white(617, 598) && white(450, 300));
    EXPECT_FALSE(white(279, 300));
    EXPECT_FALSE(white(620, 300));

    // The middle of the window is the middle of the content area; a click in
    // a bar lands left of content x 0 and misses it.
    click(450, 300);
    click(100, 300);
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_NEAR(touches[0].first, 240, 1e-9);
    EXPECT_NEAR(touches[0].second, 426.5, 1e-9);

    // Back to portrait: the content fills the window again, bottom included.
    resizeWindow(540, 960);
    EXPECT_EQ(resizes, 2);
    EXPECT_NEAR(display().metrics().actualContentWidth, 480, 1e-9);
    EXPECT_TRUE(white(2, 2) && white(537, 2) && white(2, 957) && white(537, 957));
    click(270, 900);
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(touches[1].second, 800, 1e-9);
}

// A phone page opened sideways: the upright content is laid out and shown
// whole with bars, as after a turn; new insets (a turn, a toolbar) move the
// safe area on the same screen.
TEST_F(WindowResizeTest, SidewaysStartKeepsTheUprightContentAndInsetsFollow) {
    startEngine({.pixelWidth = 844, .pixelHeight = 390, .uprightContent = true, .window = true});
    ASSERT_NE(window(), nullptr);
    const ContentMetrics& m = display().metrics();
    EXPECT_DOUBLE_EQ(m.contentWidth, 480);
    EXPECT_DOUBLE_EQ(m.contentHeight, 1038);
    EXPECT_NEAR(m.viewableContentHeight, 1038, 1e-9);
    EXPECT_NEAR(m.actualContentHeight, 1038, 1e-9);
    EXPECT_GT(m.actualContentWidth, 480);
    auto area = display().newRect(display().stage(), 240, 519, 480, 1038);
    area->fill = {1, 1, 1, 1};
    frames(1);
    // 480 units are 180.3 pixels here, centred: x 331.8 to 512.2.
    EXPECT_TRUE(white(334, 1) && white(510, 388) && white(422, 195));
    EXPECT_FALSE(white(329, 195));
    EXPECT_FALSE(white(515, 195));

    auto& sdl = dynamic_cast<SdlDisplay&>(display());
    sdl.setSafeInsets({0, 0, 60, 30});
    EXPECT_NEAR(display().metrics().safeX, m.screenOriginX + 60 * m.xScale, 1e-9);
    EXPECT_NEAR(display().metrics().safeWidth, m.actualContentWidth - 90 * m.xScale, 1e-9);
    EXPECT_EQ(display().metrics().pixelWidth, 844);
}
