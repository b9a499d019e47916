// The game's own code allocates nothing on the heap in a steady frame: the
// title, the board list at rest and gliding, play, and the game-over
// overlay, each drawn. Counted at the C allocator, each allocation told
// apart by its caller: ours, or SDL's and the GL driver's (which the benches
// measure beside a bare SDL program drawing the same draws).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "AllocationCounter.h"
#include "scene/PlayFixture.h"
#include "scene/Select.h"
#include "scene/Title.h"

namespace {

class SteadyFrameAllocationTest : public PlayFixture {
protected:
    bool drawsEveryFrame() const override { return true; }
    // Our own heap allocations over n frames.
    long long allocationsOver(int n) {
        const long long before = alloc::ours(), all = alloc::count();
        if (std::getenv("VELLORA_TRACE_ALLOCS")) alloc::traceNext(40);
        alloc::classify(true);
        frames(n);
        alloc::classify(false);
        alloc::traceNext(0);
        const long long ours = alloc::ours() - before;
        std::cout << "allocations over " << n << " frames: " << ours << " ours, " << alloc::count() - all
                  << " in all\n";
        return ours;
    }
};

// The check catches an allocation of ours: a frame that builds a string.
TEST_F(SteadyFrameAllocationTest, AStringMadeInAFrameFailsTheRule) {
    storyboard->gotoScene(Title::NAME, {.effect = "fade", .time = 10});
    ASSERT_TRUE(waitForScene(Title::NAME));
    frames(60);
    const auto id = engine->events().addFrameListener([](const plat::FrameEvent& e) {
        std::string made(40 + e.frame % 7, 'x');
        asm volatile("" : : "g"(made.data()) : "memory");
    });
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(allocationsOver(10), 0), "allocationsOver(10)");
    engine->events().removeFrameListener(id);
    EXPECT_EQ(allocationsOver(10), 0) << "the title again, without it";
}

TEST_F(SteadyFrameAllocationTest, PlayAndGameOverFramesAllocateNothing) {
    startGame();
    playMove(Game->board()->getListOfPossibleMoves().front());
    frames(45);  // the hop, the texts, every raster and every image's picture settled
    EXPECT_EQ(allocationsOver(30), 0) << "play";

    playFirstJumpsToTheEnd();
    ASSERT_TRUE(waitForOverlay(GameOver::NAME, 200));
    frames(75);  // the overlay's entrance and the last stars
    EXPECT_EQ(allocationsOver(30), 0) << "game over";
}

TEST_F(SteadyFrameAllocationTest, TitleAndBoardListFramesAllocateNothing) {
    storyboard->gotoScene(Title::NAME, {.effect = "fade", .time = 10});
    ASSERT_TRUE(waitForScene(Title::NAME));
    frames(60);  // the entrance, then a second for every image's picture
    EXPECT_EQ(allocationsOver(30), 0) << "title";

    storyboard->gotoScene(Select::NAME, {.effect = "fade", .time = 10});
    ASSERT_TRUE(waitForScene(Select::NAME));
    frames(45);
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

}  // namespace
