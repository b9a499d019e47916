/*
 * Follows the stars of a victory burst from their random start to their removal, by stepping an
 * ActorList one update at a time. Creation places each star on an ellipse around a centre and
 * gives it a delay; the list then counts the delay down, moves the star and finally drops it
 * together with its display object. Tests overwrite the random fields they depend on before the
 * first update. The last test reaches the same creation code through the factory interface.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../core/UiFixture.h"
#include "core/ActorList.h"
#include "game/Actors.h"
#include "game/VictoryStar.h"

namespace {

class VictoryStarTest : public UiFixture {
protected:
    // Takes the first entry without checking, so the list must hold at least one actor and it must
    // be a VictoryStar.
    VictoryStar* only(ActorList& list) { return static_cast<VictoryStar*>(list.actors().begin()->second.get()); }
};

TEST_F(VictoryStarTest, BurstStartsAroundTheCentreWithItsRandomRanges) {
    ActorList list;
    Actors::createVictoryStars(*layer, 200, 300, list, 42);
    ASSERT_EQ(list.count(), 42);
    for (const auto& [key, actor] : list.actors()) {
        auto* star = static_cast<VictoryStar*>(actor.get());
        auto* s = static_cast<plat::Sprite*>(star->object.get());
        ASSERT_NE(s, nullptr);
        double dx = s->x - 200, dy = s->y - 300;
        EXPECT_NEAR(dx * dx / 100 + dy * dy / 225, 1, 1e-9);  // on the 10 x 15 ellipse
        // Velocity is half the offset from the centre, so stars fly outwards: one at dx = 10, dy =
        // 0 starts with vx = 5 and vy = 0.
        EXPECT_NEAR(star->vx, 0.5 * dx, 1e-9);
        EXPECT_NEAR(star->vy, 0.5 * dy, 1e-9);
        EXPECT_DOUBLE_EQ(star->ay, 0.2);
        EXPECT_GE(star->drot, -5);
        EXPECT_LE(star->drot, 5);
        EXPECT_GE(star->delay, 1);
        EXPECT_LE(star->delay, 30);
        EXPECT_DOUBLE_EQ(s->xScale, 0.5);
        EXPECT_TRUE(s->additive);
        EXPECT_DOUBLE_EQ(s->width(), 32);
        // Only the brightest channel is bounded; the small margins absorb float rounding.
        float hi = std::max({s->fill.r, s->fill.g, s->fill.b});
        EXPECT_GE(hi, 0.5f - 1e-6f);
        EXPECT_LE(hi, 0.8f + 1e-6f);
    }
}

TEST_F(VictoryStarTest, StarWithDelayOneWaitsAFrameThenFliesAndLeavesAtAge31) {
    ActorList list;
    Actors::createVictoryStars(*layer, 100, 100, list, 1);
    VictoryStar* star = only(list);
    star->delay = 1;
    // A reference of its own, which can still be tested after the star has been destroyed.
    auto obj = star->object;
    double x0 = obj->x;

    list.update();  // frame 1: waits, and is shown at its end
    EXPECT_TRUE(obj->isVisible);
    EXPECT_DOUBLE_EQ(obj->x, x0);
    EXPECT_EQ(star->age, 0);

    list.update();  // frame 2: the first moving frame
    EXPECT_EQ(star->age, 1);
    EXPECT_NEAR(obj->x, x0 + star->vx, 1e-9);
    EXPECT_DOUBLE_EQ(obj->xScale, 0.7);
    EXPECT_NEAR(obj->alpha, 0.95, 1e-12);

    // Twenty-nine updates, each adding one to the age of 1 reached in frame 2, give 30.
    for (int frame = 3; frame <= 31; ++frame) list.update();
    EXPECT_EQ(star->age, 30);
    EXPECT_EQ(list.count(), 1);
    // The list destroys the star here, so the star pointer must not be used afterwards.
    list.update();  // its 31st moving frame ends its life
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(obj);
}

TEST_F(VictoryStarTest, HiddenWhileWaitingAndRotationStaysInOneTurn) {
    ActorList list;
    Actors::createVictoryStars(*layer, 100, 100, list, 1);
    VictoryStar* star = only(list);
    // With a delay of 3 the star is hidden after two updates, shown after the third and first
    // moved by the fourth, where 357 + 5 wraps to 2.
    star->delay = 3;
    star->drot = 5;
    auto obj = star->object;
    obj->rotation = 357;
    list.update();
    list.update();
    EXPECT_FALSE(obj->isVisible);
    list.update();
    EXPECT_TRUE(obj->isVisible);
    list.update();
    EXPECT_NEAR(obj->rotation, 2, 1e-9);
    double vy = star->vy;
    list.update();
    EXPECT_NEAR(star->vy, vy + 0.2, 1e-12);
}

TEST(VictoryStarNoSheetTest, WithoutTheCacheNoStarsAreMade) {
    TestEngine te;
    ActorList list;
    // This engine has not been through UiFixture; asking for three stars must then add none.
    Actors::createVictoryStars(te.engine->display().stage(), 0, 0, list, 3);
    EXPECT_EQ(list.count(), 0);
}

}  // namespace

#include "game/VictoryStarBurst.h"

namespace {

TEST_F(VictoryStarTest, BurstAdapterPutsTheBoardsStarsIntoTheEffectsGroupAndList) {
    ActorList list;
    auto effects = display().newGroup(*layer);
    VictoryStarBurst burst(*effects, list);
    StarBurstFactory& factory = burst;
    // Fourteen calls of three stars make 42, expected both in the list and as children of the
    // group.
    for (int hole = 0; hole < 14; ++hole) factory.createVictoryStars(100 + hole, 200, 3);
    EXPECT_EQ(list.count(), 42);
    EXPECT_EQ(effects->numChildren(), 42);
}

}  // namespace
