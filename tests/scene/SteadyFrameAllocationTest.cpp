// A steady frame allocates nothing on the heap, counted where allocations
// happen (the C allocator, so SDL's own are seen too): the title, the board
// list at rest and gliding, play, and the game-over overlay, each drawn
// whole and drawn from a picture of its still background.
#include <gtest/gtest.h>

#include <cstdlib>

#include "AllocationCounter.h"
#include "platform/sdl/SdlDisplay.h"
#include "scene/PlayFixture.h"
#include "scene/Select.h"
#include "scene/Title.h"

namespace {

class SteadyFrameAllocationTest : public PlayFixture, public ::testing::WithParamInterface<bool> {
protected:
    bool drawsEveryFrame() const override { return true; }
    bool cachesBackdrop() const override { return GetParam(); }
    // Frames until a screen is steady: with the picture on, it is made after
    // a second of stillness, and an image drawn after it that shares a
    // picture with one inside it gets its own a second after that.
    int settle(int frames) const { return GetParam() ? frames + 60 : frames; }
    // With the picture on, the frames counted really start from it.
    void expectPictureInUse(const char* where) {
        const auto* cache = static_cast<plat::SdlDisplay&>(engine->display()).backdropCache();
        if (GetParam()) {
            ASSERT_NE(cache, nullptr);
            EXPECT_GT(cache->cachedObjects(), 0) << where;
        }
    }
    // Heap allocations over n frames.
    long long allocationsOver(int n) {
        const long long before = alloc::count();
        if (std::getenv("VELLORA_TRACE_ALLOCS")) alloc::traceNext(40);
        frames(n);
        alloc::traceNext(0);
        return alloc::count() - before;
    }
};

TEST_P(SteadyFrameAllocationTest, PlayAndGameOverFramesAllocateNothing) {
    startGame();
    playMove(Game->board()->getListOfPossibleMoves().front());
    frames(settle(45));  // the hop, the texts, every raster and every image's picture settled
    EXPECT_EQ(allocationsOver(30), 0) << "play";
    expectPictureInUse("play");

    playFirstJumpsToTheEnd();
    ASSERT_TRUE(waitForOverlay(GameOver::NAME, 200));
    frames(settle(75));  // the overlay's entrance and the last stars
    EXPECT_EQ(allocationsOver(30), 0) << "game over";
}

TEST_P(SteadyFrameAllocationTest, TitleAndBoardListFramesAllocateNothing) {
    storyboard->gotoScene(Title::NAME, {.effect = "fade", .time = 10});
    ASSERT_TRUE(waitForScene(Title::NAME));
    frames(settle(60));  // the entrance, then a second for every image's picture
    EXPECT_EQ(allocationsOver(30), 0) << "title";
    expectPictureInUse("title");

    storyboard->gotoScene(Select::NAME, {.effect = "fade", .time = 10});
    ASSERT_TRUE(waitForScene(Select::NAME));
    frames(settle(45));
    EXPECT_EQ(allocationsOver(20), 0) << "board list at rest";

    auto* list = dynamic_cast<Select*>(storyboard->getScene(Select::NAME));
    ASSERT_NE(list, nullptr);
    VerticalScrollPanel& panel = *list->scroller();
    // A first flick shows the rows the second one shows: their pictures are
    // made while they are on screen, as on any first glide.
    panel.momentum.velocityY = -3;
    frames(45);
    panel.scrollTo(0);
    frames(1);
    panel.momentum.velocityY = -3;
    frames(1);
    ASSERT_NE(panel.momentum.velocityY, 0);
    EXPECT_EQ(allocationsOver(10), 0) << "board list gliding";
    EXPECT_NE(panel.momentum.velocityY, 0) << "still gliding while counted";
}

INSTANTIATE_TEST_SUITE_P(Frames, SteadyFrameAllocationTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "KeptBackdrop" : "WholeFrames"; });

}  // namespace
