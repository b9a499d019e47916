// The debug overlay: its texts for given figures, its place along the bottom
// edge, figures every 30 frames over a window of up to 300, texts touched
// only when the figures change, and the keypad's toggle on an overlay that
// was never made.
#include "core/DebugInfo.h"

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "VersionData.h"
#include "game/Preloader.h"

namespace {

// The overlay's sources are lambdas that read this fixture's members, so a test changes a figure
// by assigning to the member, and the overlay picks it up at its next update.
class DebugInfoTest : public ::testing::Test {
protected:
    // Only constructs the overlay. Each test calls init(), or leaves it out, because several of
    // them check what happens without it.
    DebugInfoTest() {
        dbg_ = std::make_unique<DebugInfo>(DebugInfo::Sources{
            [this] { return memoryKB_; },
            [this] { return textureBytes_; },
            [this] { return test_.engine->getTimer(); },
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) test_.engine->step();
    }
    std::string text(const plat::Ref<plat::Text>& t) const { return t ? t->text() : "<none>"; }

    TestEngine test_;
    double memoryKB_ = 20480.4;
    double textureBytes_ = 3 * 1024 * 1024;
    // Declared last so that it is destroyed first, while the engine and the figures its sources
    // read still exist.
    std::unique_ptr<DebugInfo> dbg_;
};

}  // namespace

TEST(DebugInfoLines, MemoryAndFrameRateTexts) {
    DebugInfo::Line buffer{};
    // Memory comes in kilobytes and textures in bytes, so only the second figure is divided by
    // 1024: 1536 bytes are 1.5k and show as 2k, while 0.5 KB shows as 1k. The last row checks that
    // large figures are written out in full, without an exponent.
    const struct {
        double memoryKB, textureBytes;
        const char* text;
    } memory[] = {
        {51234.4, 2097152, "MEM: 51234k / 2048k"},
        {0.5, 1536, "MEM: 1k / 2k"},  // both rounded to the nearest
        {0, 0, "MEM: 0k / 0k"},
        {1e9, 1e12, "MEM: 1000000000k / 976562500k"},
    };
    for (const auto& c : memory) EXPECT_EQ(DebugInfo::memLine(buffer, c.memoryKB, c.textureBytes), c.text);

    // The rate is frames * 1000 / elapsedMs, cut to two decimals: 2 * 1000 / 3000 = 0.666 gives
    // 0.66. Plain cutting would turn 30 frames in 1000.0000001 ms into 29.99, so a tiny shortfall
    // has to be absorbed first. Zero elapsed time gives an empty line, not a division by zero.
    const struct {
        int frames;
        double elapsedMs;
        const char* text;
    } fps[] = {
        {30, 1000, "FPS: 30.00"},
        {30, 1000.0000001, "FPS: 30.00"},  // clock rounding does not show
        {30, 1001, "FPS: 29.97"},
        {2, 3000, "FPS: 0.66"},  // cut down, not rounded
        {299, 10000, "FPS: 29.90"},
        {30, 0, ""},  // no time has passed: nothing to show
    };
    for (const auto& c : fps) EXPECT_EQ(DebugInfo::fpsLine(buffer, c.frames, c.elapsedMs), c.text) << c.elapsedMs;
}

TEST_F(DebugInfoTest, InitBuildsAHiddenStripAlongTheBottomEdge) {
    dbg_->init();
    const plat::ContentMetrics& m = test_.engine->display().metrics();
    ASSERT_TRUE(dbg_->debugGroup && dbg_->whiteRect && dbg_->memText && dbg_->fpsText && dbg_->msgText);
    EXPECT_FALSE(dbg_->isActive);
    EXPECT_FALSE(dbg_->debugGroup->isVisible);
    EXPECT_EQ(dbg_->screenWidth, m.actualContentWidth);
    EXPECT_EQ(dbg_->screenHeight, m.actualContentHeight);

    // Positions are taken from the screen origin and not from 0, because the visible screen may
    // begin outside the content area.
    const double bottom = m.screenOriginY + m.actualContentHeight;
    const plat::Bounds strip = dbg_->whiteRect->contentBounds();
    EXPECT_DOUBLE_EQ(strip.xMin, m.screenOriginX);
    EXPECT_DOUBLE_EQ(strip.width(), m.actualContentWidth);
    EXPECT_DOUBLE_EQ(strip.height(), 12);
    EXPECT_DOUBLE_EQ(strip.yMax, bottom);
    EXPECT_EQ(dbg_->whiteRect->alpha, 0.5);

    EXPECT_EQ(text(dbg_->memText), "MEM:");
    EXPECT_EQ(text(dbg_->fpsText), "FPS:");
    EXPECT_EQ(text(dbg_->msgText), "DEV VERSION, DO NOT DISTRIBUTE");
    const struct {
        plat::Text* t;
        double x;
    } texts[] = {
        {dbg_->memText.get(), m.screenOriginX + 5},
        {dbg_->fpsText.get(), m.screenOriginX + 0.3 * m.actualContentWidth},
        {dbg_->msgText.get(), m.screenOriginX + 0.5 * m.actualContentWidth},
    };
    // Checks the left and bottom edges of the drawn bounds, so the expectation does not depend on
    // which anchor the texts use.
    for (const auto& c : texts) {
        EXPECT_EQ(c.t->fontSize(), 10);
        EXPECT_EQ(c.t->fill.r + c.t->fill.g + c.t->fill.b, 0) << "black";
        const plat::Bounds b = c.t->contentBounds();
        EXPECT_NEAR(b.xMin, c.x, 1e-9);
        EXPECT_NEAR(b.yMax, bottom, 1e-9);
    }
}

TEST_F(DebugInfoTest, FirstFiguresComeThirtyFramesAfterShow) {
    dbg_->init();
    dbg_->show();
    EXPECT_TRUE(dbg_->debugGroup->isVisible);
    frames(29);
    EXPECT_EQ(text(dbg_->memText), "MEM:");
    // The initial "MEM:" and "FPS:" labels do not count as changes.
    EXPECT_EQ(dbg_->textChanges(), 0);
    frames(1);
    EXPECT_EQ(text(dbg_->memText), "MEM: 20480k / 3072k");
    EXPECT_EQ(text(dbg_->fpsText), "FPS: 30.00");
}

// The first update writes both lines, hence 2 changes. After that only the memory figure moves, so
// the count rises by one, to 3, and the frame rate line is left alone.
TEST_F(DebugInfoTest, TextsChangeOnlyWhenTheFiguresDo) {
    dbg_->init();
    dbg_->show();
    frames(30);
    ASSERT_EQ(dbg_->textChanges(), 2);
    // Comparing the texture's address shows that the text was not rendered again, which comparing
    // its wording could not show.
    const plat::Texture* raster = dbg_->memText->texture.get();

    frames(60);  // two more updates with the same figures
    EXPECT_EQ(dbg_->textChanges(), 2);
    EXPECT_EQ(dbg_->memText->texture.get(), raster) << "same text, same raster";

    // Set right after an update at frame 90, so the new figure has to wait for frame 120.
    memoryKB_ = 30000;
    frames(29);
    EXPECT_EQ(dbg_->textChanges(), 2) << "nothing between two updates";
    frames(1);
    EXPECT_EQ(dbg_->textChanges(), 3);
    EXPECT_EQ(text(dbg_->memText), "MEM: 30000k / 3072k");
}

// Frame 300 is both an update (a multiple of 30) and the end of the window. The rate has to be
// worked out before the count and start time are reset, since afterwards no time would have passed
// and there would be no figure to show.
TEST_F(DebugInfoTest, WindowStartsOverEvery300Frames) {
    dbg_->init();
    dbg_->show();
    frames(299);
    EXPECT_EQ(dbg_->frameCount, 299);
    frames(1);
    EXPECT_EQ(dbg_->frameCount, 0);
    EXPECT_DOUBLE_EQ(dbg_->startTime, test_.engine->getTimer());
    EXPECT_EQ(text(dbg_->fpsText), "FPS: 30.00") << "measured over the whole window first";
}

TEST_F(DebugInfoTest, HiddenOverlayCountsNothing) {
    dbg_->init();
    frames(60);
    EXPECT_EQ(dbg_->frameCount, 0);
    EXPECT_EQ(text(dbg_->fpsText), "FPS:");
    dbg_->show();
    frames(10);
    dbg_->hide();
    EXPECT_FALSE(dbg_->debugGroup->isVisible);
    frames(30);
    // Hiding stops the count at 10 but does not clear it; the reset belongs to turning the overlay
    // on through toggle().
    EXPECT_EQ(dbg_->frameCount, 10);
}

TEST_F(DebugInfoTest, ToggleBuildsANeverMadeOverlayAndFlipsIt) {
    dbg_->toggle();  // a release build: no init before the keypad
    ASSERT_TRUE(dbg_->debugGroup);
    EXPECT_TRUE(dbg_->isActive);
    EXPECT_TRUE(dbg_->debugGroup->isVisible);
    frames(30);
    EXPECT_EQ(text(dbg_->fpsText), "FPS: 30.00");
    dbg_->toggle();
    EXPECT_FALSE(dbg_->isActive);
    EXPECT_FALSE(dbg_->debugGroup->isVisible);
    dbg_->toggle();
    // The count had reached 30 before the overlay was turned off, so 0 here proves a reset and not
    // just a fresh object.
    EXPECT_EQ(dbg_->frameCount, 0) << "turning on starts the window over";
}

TEST_F(DebugInfoTest, StaysAboveWhatScenesAddLater) {
    dbg_->init();
    dbg_->show();
    plat::Display& display = test_.engine->display();
    // Added to the stage after the overlay, so it starts out in front. By the end of the 30 frames
    // the overlay must be the last child again, which is the one drawn on top.
    plat::Ref<plat::Group> later = display.newGroup(display.stage());
    frames(30);
    const auto& children = display.stage().children();
    ASSERT_FALSE(children.empty());
    EXPECT_EQ(children.back().get(), dbg_->debugGroup.get());
    (void)later;
}

TEST_F(DebugInfoTest, InitAgainKeepsOneOverlayAndOneHandler) {
    // Counts taken before init() serve as the baseline, so objects and listeners the engine owns
    // itself do not matter. A second init() must add nothing, and kill() must bring both counts
    // back to these values.
    const int objects = test_.engine->display().liveObjects();
    const int listeners = test_.engine->events().liveFrameListeners();
    dbg_->init();
    const plat::Group* group = dbg_->debugGroup.get();
    const int built = test_.engine->display().liveObjects();
    dbg_->init();
    EXPECT_EQ(dbg_->debugGroup.get(), group);
    EXPECT_EQ(test_.engine->display().liveObjects(), built);
    EXPECT_EQ(test_.engine->events().liveFrameListeners(), listeners + 1);
    dbg_->kill();
    EXPECT_FALSE(dbg_->debugGroup);
    EXPECT_EQ(test_.engine->display().liveObjects(), objects);
    EXPECT_EQ(test_.engine->events().liveFrameListeners(), listeners);
    dbg_->toggle();  // made anew after kill
    EXPECT_TRUE(dbg_->debugGroup);
}

// Uses plain TEST, so there is neither an engine nor any source. Each call has to return without
// them, and toggle(), which builds the overlay when an engine exists, must leave the group empty.
TEST(DebugInfoNoEngine, EveryOperationIsHarmless) {
    DebugInfo dbg;
    dbg.init();
    dbg.show();
    dbg.toggle();
    dbg.hide();
    dbg.setMemText("MEM: 1k / 1k");
    dbg.onEnterFrame();
    dbg.kill();
    EXPECT_FALSE(dbg.debugGroup);
}

// The preloader reaches the version data and the overlay through the globals VER and DBG, so the
// test fills those instead of passing arguments.
TEST_F(DebugInfoTest, DebugBuildShowsTheOverlayAtThePreload) {
    VersionData debugBuild(plat::DeviceInfo{});
    // Changed on a local copy first, because VER holds a const object.
    debugBuild.isDebug = true;
    VER = std::make_unique<const VersionData>(debugBuild);
    DBG = std::move(dbg_);
    // The word class is needed because the global variable Preloader hides the type of the same
    // name.
    Preloader = std::make_unique<class Preloader>();
    Preloader->preload();
    EXPECT_TRUE(DBG->isActive);
    EXPECT_TRUE(DBG->debugGroup && DBG->debugGroup->isVisible);
    Preloader.reset();
    // The overlay now lives in a global, but its sources still point into this fixture. It must be
    // released here, before the fixture and its engine are destroyed.
    DBG.reset();
    VER.reset();
}

TEST_F(DebugInfoTest, ReleaseBuildLeavesTheOverlayUnmade) {
    VER = std::make_unique<const VersionData>(plat::DeviceInfo{});
    // Guards the premise: default version data has to mean a release build, or the check below
    // would prove nothing.
    ASSERT_FALSE(VER->isDebug);
    DBG = std::move(dbg_);
    Preloader = std::make_unique<class Preloader>();
    Preloader->preload();
    EXPECT_FALSE(DBG->debugGroup);
    Preloader.reset();
    DBG.reset();
    VER.reset();
}
