// The title screen through the real game, headless: what it shows, the
// entrance, the play button's glow, the two buttons and the way the screen
// folds away.
#include "scene/Title.h"

#include <cmath>
#include <numbers>

#include "LayoutTable.h"
#include "TitleFlowFixture.h"
#include "core/Screen.h"
#include "platform/Engine.h"

namespace {

class TitleTest : public TitleFlowFixture {
protected:
    Title* title() const { return dynamic_cast<Title*>(storyboard->getScene("scene.Title")); }
    double screenHeight() const { return engine->display().metrics().actualContentHeight; }
    double playY() const { return 0.55 * screenHeight(); }
    plat::DisplayObject* gear() const {
        Button* b = title()->configButton().get();
        return b ? b->object().get() : nullptr;
    }
    // Back to the title from the board list; the title starts entering.
    void reenter() {
        tapAt(240, playY());
        settle();
        ASSERT_EQ(current(), "scene.Select");
        backKey();
        ASSERT_EQ(current(), "scene.Title");
    }
};

// Where everything stands once the title has settled, on a phone
// (480 x 853) and a tablet (480 x 640).
TEST_F(TitleTest, LayoutTable) {
    using layout::Row;
    struct Screen {
        int pixelW, pixelH;
        double h;
    };
    for (const Screen& s : {Screen{540, 960, 853}, Screen{768, 1024, 640}}) {
        SCOPED_TRACE(s.pixelH);
        if (s.pixelW != 540) startToTitle({.seed = 11, .pixelWidth = s.pixelW, .pixelHeight = s.pixelH});
        frames(30);
        Title* t = title();
        ASSERT_NE(t, nullptr);
        layout::expectLayout(*t->view, {
            Row{.shows = "images/background.jpg", .x = 240, .y = s.h / 2, .w = 480, .h = s.h},
            Row{.shows = "images/title.png", .x = 240, .y = 10, .w = 512, .h = 256, .alpha = 1, .scale = 1,
                .at = layout::At::Top},
            Row{.shows = "play128", .x = 240, .y = 0.55 * s.h, .w = 128, .h = 128},
            Row{.shows = "gear64", .x = 40, .y = s.h - 40, .alpha = 0.8},
        });
        layout::expectBackdrop(*t->view, 0.15);
        const PlayButton* play = t->playButton();
        ASSERT_TRUE(play && play->shine());
        EXPECT_TRUE(play->shine()->additive);
        EXPECT_EQ(play->shine()->w, 128);
    }
}

TEST_F(TitleTest, GlowPulsesInTheFirstHalfOfEvery120Frames) {
    const PlayButton* play = title()->playButton();
    ASSERT_NE(play, nullptr);
    plat::Image* shine = play->shine().get();
    bool sawStart = false, sawPeak = false;
    for (int n = 0; n < 125; ++n) {
        frames(1);
        const int c = title()->frameCount();
        SCOPED_TRACE(c);
        if (c % 120 >= 60) {
            ASSERT_EQ(shine->alpha, 0);
            continue;
        }
        const double root = 0.5 + 0.5 * std::sin((c % 120) / 60.0 * std::numbers::pi);
        ASSERT_NEAR(shine->alpha, 0.2 * root * root, 1e-9);
        ASSERT_NEAR(shine->xScale, 0.3 + 0.9 * root * root, 1e-9);
        ASSERT_DOUBLE_EQ(shine->rotation, c);
        // The extremes the player sees: 0.05 as a cycle starts, 0.2 at its peak.
        if (c % 120 == 0) {
            sawStart = true;
            EXPECT_NEAR(shine->alpha, 0.05, 1e-9);
            EXPECT_NEAR(shine->xScale, 0.525, 1e-9);
        }
        if (c % 120 == 30) {
            sawPeak = true;
            EXPECT_NEAR(shine->alpha, 0.2, 1e-9);
            EXPECT_NEAR(shine->xScale, 1.2, 1e-9);
        }
    }
    EXPECT_TRUE(sawStart && sawPeak);
}

// The shine is drawn over the face, so its pulse shows on the screen: the
// button's centre is brighter at the peak of the glow than while it is dark.
TEST_F(TitleTest, GlowBrightensTheButtonOnTheScreen) {
    const plat::ContentMetrics& m = engine->display().metrics();
    const double toPixels = m.pixelWidth / 480.0;
    auto centreBrightness = [&] {
        const plat::Color c = engine->display().readPixel(static_cast<int>(240 * toPixels),
                                                          static_cast<int>(playY() * toPixels));
        return (c.r + c.g + c.b) / 3.0;
    };
    auto brightnessAt = [&](int cycleFrame) {
        EXPECT_TRUE(waitFor([&] { return title()->frameCount() % 120 == cycleFrame; }, 130));
        return centreBrightness();
    };
    const double peak = brightnessAt(30);  // alpha 0.2, scale 1.2
    const double dark = brightnessAt(90);  // alpha 0
    EXPECT_GT(peak, dark + 0.03) << "peak " << peak << ", dark " << dark;
}

TEST_F(TitleTest, EntranceStartsFromItsOffScreenValues) {
    reenter();
    Title* t = title();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->frameCount(), 0);
    EXPECT_DOUBLE_EQ(t->playButton()->group()->x, -200);
    EXPECT_DOUBLE_EQ(gear()->y, screenHeight() + 100);
    EXPECT_DOUBLE_EQ(t->titleImage()->xScale, -0.9);
    EXPECT_DOUBLE_EQ(t->titleImage()->alpha, 0.01);
    frames(15);  // 400 ms and the play button's 50 ms delay
    EXPECT_DOUBLE_EQ(t->playButton()->group()->x, 240);
    EXPECT_DOUBLE_EQ(gear()->y, screen->safe.maxY - 40);
    EXPECT_DOUBLE_EQ(t->titleImage()->xScale, 1);
}

TEST_F(TitleTest, PlayButtonLeadsToTheBoardListAndTheTitleFoldsAway) {
    Title* t = title();
    plat::Ref<plat::Image> art = t->titleImage();
    tapAt(240, playY());
    EXPECT_EQ(current(), "scene.Select");
    frames(3);
    ASSERT_TRUE(art);
    EXPECT_LT(art->xScale, 1);
    EXPECT_LT(art->alpha, 1);
    frames(2);  // 5 of the 6 frames of both folds, the button's and exitScene's
    ASSERT_TRUE(art);
    EXPECT_LT(art->xScale, -0.4) << "folding through zero width to a mirror image";
    EXPECT_LT(art->alpha, 0.2);
    settle();
    EXPECT_EQ(storyboard->getScene("scene.Title"), nullptr) << "the title is destroyed once the list is up";
}

TEST_F(TitleTest, GearButtonLeadsToTheOptions) {
    tapAt(40, screen->safe.maxY - 40);
    EXPECT_EQ(current(), "scene.Options");
}

TEST_F(TitleTest, PlayDuringTheEntranceStopsItWhereItIs) {
    reenter();
    settle();  // the change is over, the entrance is not
    Title* t = title();
    ASSERT_NE(t, nullptr);
    plat::Ref<plat::Group> play = t->playButton()->group();
    plat::Ref<plat::Image> art = t->titleImage();
    const double x = play->x;
    ASSERT_GT(x, -200);
    ASSERT_LT(x, 240);
    tapAt(x, playY());
    ASSERT_EQ(current(), "scene.Select");
    frames(3);
    ASSERT_TRUE(play);
    EXPECT_DOUBLE_EQ(play->x, x) << "the entrance was cancelled";
    EXPECT_LT(art->alpha, 1) << "the title still folds away";
}

TEST_F(TitleTest, LeavingHidesTheBackKeyHint) {
    backKey();
    ASSERT_TRUE(title()->backKeyWidget().isShown());
    plat::Ref<plat::Group> strip = title()->backKeyWidget().group();
    tapAt(240, playY());
    ASSERT_TRUE(strip);
    EXPECT_FALSE(strip->isVisible);
    EXPECT_FALSE(engine->quitRequested());
}

TEST_F(TitleTest, RoundTripToTheListLeavesNothingBehind) {
    plat::Display& display = engine->display();
    const int objects = display.liveObjects();
    const int listeners = engine->events().liveFrameListeners();
    tapAt(240, playY());
    settle();
    tapAt(40, screen->safe.minY + 40);  // the list's back button
    settle();
    frames(20);  // the entrance has ended
    ASSERT_EQ(current(), "scene.Title");
    EXPECT_EQ(display.liveObjects(), objects);
    EXPECT_EQ(engine->events().liveFrameListeners(), listeners);
    EXPECT_EQ(engine->transitions().liveTransitions(), 0);
}

// The prompt start-up hands in (the review prompt) is started in the title's
// view on every visit and stopped as the title leaves.
TEST_F(TitleTest, TheHandedInPromptRunsWhileTheTitleIsEntered) {
    int started = 0, stopped = 0;
    const plat::Group* shownIn = nullptr;
    storyboard->registerScene("scene.Title", [&] {
        return std::make_unique<Title>([&](plat::Group& view) {
            ++started, shownIn = &view;
            return [&] { ++stopped; };
        });
    });
    reenter();
    frames(30);  // the entrance has ended
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(shownIn, title()->view.get());
    tapAt(240, playY());
    settle();
    ASSERT_EQ(current(), "scene.Select");
    EXPECT_EQ(started, 1);
    EXPECT_EQ(stopped, 1);
}

}  // namespace
