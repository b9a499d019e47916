/*
 * Checks how an actor list keys, updates, purges and releases its actors, using rectangles on a
 * test engine's display. An update pass runs the callbacks of living actors and then drops those
 * marked dead, unless purging is switched off. Removal is observed through the tests' own
 * references, which turn false once the display object is gone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestEngine.h"
#include "core/ActorList.h"

namespace {

class ActorListTest : public ::testing::Test {
protected:
    plat::Display& display() { return te.engine->display(); }
    plat::Ref<plat::DisplayObject> rect() { return display().newRect(display().stage(), 0, 0, 4, 4); }
    TestEngine te;
};

TEST_F(ActorListTest, EveryNewListHandsOutKeysFromZero) {
    // Five actors go into another list first, so a key counter shared between lists would start
    // the second one at 5.
    ActorList first;
    for (int i = 0; i < 5; ++i) first.addObject(rect());
    auto list = ActorList::create();
    std::vector<std::string> keys;
    for (int i = 0; i < 3; ++i) keys.push_back(list->addObject(rect())->objkey);
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(list->count(), 3);
    Actor* a = list->actors().at("1").get();
    EXPECT_EQ(a->list, list.get());
    EXPECT_TRUE(a->alive);
    EXPECT_EQ(a->age, 0);
}

TEST_F(ActorListTest, DeadActorsLeaveInTheFrameTheyDie) {
    ActorList list;
    int updates = 0;
    auto obj = rect();
    list.addObject(obj, [&](Actor& a) {
        ++updates;
        // The callback does the ageing itself: age starts at 0 and reaches 3 in the third update.
        if (++a.age == 3) a.alive = false;
    });
    auto idle = rect();
    list.addObject(idle);  // no update: it just stays
    list.update();
    list.update();
    EXPECT_TRUE(obj);
    list.update();
    EXPECT_EQ(updates, 3);
    EXPECT_FALSE(obj);  // removed from the display in its third frame
    EXPECT_EQ(list.count(), 1);
    EXPECT_TRUE(idle);
}

TEST_F(ActorListTest, WithoutPurgeTheDeadStayButAreNotUpdated) {
    ActorList list;
    int updates = 0;
    Actor* a = list.addObject(rect(), [&](Actor& self) {
        ++updates;
        self.alive = false;
    });
    // Passing false keeps the dead actor in the list, so the raw pointer a can still be read until
    // the purging update below.
    list.update(false);
    list.update(false);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(list.count(), 1);
    EXPECT_FALSE(a->alive);
    list.update();
    EXPECT_EQ(list.count(), 0);
}

struct OwningActor : Actor {
    OwningActor(plat::Ref<plat::DisplayObject> o, int& released) : Actor(std::move(o)), released_(released) {}
    void destroy() override {
        // The counter belongs to the test and must outlive the list. The base call still has to
        // follow, as it releases the display object.
        ++released_;
        Actor::destroy();
    }
    int& released_;
};

TEST_F(ActorListTest, ClearAndDestroyReleaseEveryActorThroughItsOwnDestroy) {
    ActorList list;
    int released = 0;
    auto a = rect(), b = rect();
    list.addActor(std::make_unique<OwningActor>(a, released));
    list.addObject(b);
    list.clear();
    EXPECT_EQ(released, 1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(list.count(), 0);
    list.addObject(rect());
    list.destroy();
    EXPECT_EQ(list.count(), 0);
    auto late = rect();
    // A destroyed list takes no more actors: it returns null and removes the object it was handed.
    EXPECT_EQ(list.addObject(late), nullptr);
    EXPECT_FALSE(late);  // released at once rather than left behind
}

TEST_F(ActorListTest, ClearFromAnActorsUpdateWaitsForTheEndOfThePass) {
    ActorList list;
    int updates = 0;
    for (int i = 0; i < 4; ++i) {
        list.addObject(rect(), [&](Actor&) {
            ++updates;
            // Clearing in mid-pass must not disturb the running iteration. The first callback
            // requests it, the other three actors are not updated, and the list is empty when
            // update() returns.
            list.clear();
        });
    }
    list.update();
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(list.count(), 0);
}

}  // namespace
