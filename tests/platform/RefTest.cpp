/*
 * Checks that a weak reference reads as empty once its only owner resets, and that content height
 * follows the screen's proportions, rounded down.
 */
#include <gtest/gtest.h>

#include "config.h"
#include "platform/Ref.h"

TEST(Ref, TurnsEmptyWhenOwnerLetsGo) {
    auto owner = std::make_shared<int>(7);
    plat::Ref<int> ref(owner);
    ASSERT_TRUE(ref);
    EXPECT_EQ(*ref, 7);
    owner.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
}

TEST(Config, ContentHeightRoundsDown) {
    // 480 * 960 / 540 is 853.33, cut to 853; a zero width gives 0 instead of a division.
    EXPECT_EQ(config::contentHeightFor(540, 960), 853);
    EXPECT_EQ(config::contentHeightFor(768, 1024), 640);
    EXPECT_EQ(config::contentHeightFor(0, 100), 0);
}
