// Touch and tap routing: hit order, propagation, focus, invisible objects,
// clipping, and taps that pass through touch-only objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EngineFixture.h"

using namespace plat;

// Handlers write what they receive to a shared log, and each test injects touches and compares the
// order. Delivery happens inside injectTouch, so the log can be read straight away. Phases are
// logged as numbers: 0 is Began, 1 Moved and 2 Ended. Tests that inject several touches clear the
// log between steps where they compare each step alone.
class TouchTest : public EngineFixture {
protected:
    // Records every event an object receives as "name:phase".
    void listen(DisplayObject& obj, const std::string& name, bool handled = true) {
        // Name and result are copied into the handler, since the arguments are gone by the time it
        // runs. Calling this again on the same object replaces its handler and does not add a
        // second one.
        obj.onTouch = [this, name, handled](const TouchEvent& e) {
            log.push_back(name + ":" + std::to_string(static_cast<int>(e.phase)));
            return handled;
        };
    }
    void listenTaps(DisplayObject& obj, const std::string& name, bool handled = true) {
        // Taps have a handler of their own, so an object can listen for touches, taps or both.
        obj.onTap = [this, name, handled](const TapEvent&) {
            log.push_back(name + ":tap");
            return handled;
        };
    }
    void tap(double x, double y) {
        // A press and a release at one point with no frame in between, which is both two touch
        // events and a tap.
        events().injectTouch(TouchPhase::Began, x, y);
        events().injectTouch(TouchPhase::Ended, x, y);
    }
    std::vector<std::string> log;
};

TEST_F(TouchTest, TopmostFirstAndPropagationStopsWhenHandled) {
    auto below = rect(display().stage(), 0, 0, 100, 100);
    // Created later, so it lies above the first rectangle and is asked first.
    auto above = rect(display().stage(), 0, 0, 100, 100);
    listen(*below, "below");
    listen(*above, "above", false);  // not handled: goes on down
    events().injectTouch(TouchPhase::Began, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"above:0", "below:0"}));
    log.clear();
    // Now the top object handles the event, and the one below no longer hears it.
    listen(*above, "above", true);
    events().injectTouch(TouchPhase::Ended, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"above:2"}));
}

TEST_F(TouchTest, SystemLayerComesBeforeTheStageAndGroupsHearTheirChildren) {
    auto group = display().newGroup(display().stage());
    auto child = rect(*group, 0, 0, 100, 100);
    // The group is heard through its child: when the child leaves the event unhandled, it goes up
    // to the parent next.
    listen(*group, "group", false);
    listen(*child, "child", false);
    auto sys = rect(display().systemLayer(), 0, 0, 50, 50);
    listen(*sys, "system", false);
    events().injectTouch(TouchPhase::Began, 25, 25);
    EXPECT_EQ(log, (std::vector<std::string>{"system:0", "child:0", "group:0"}));
    log.clear();
    // The hit test is made afresh for this event: 75 is outside the 50-wide system rectangle but
    // inside the child's 100.
    events().injectTouch(TouchPhase::Moved, 75, 75);  // off the system rect
    EXPECT_EQ(log, (std::vector<std::string>{"child:1", "group:1"}));
}

TEST_F(TouchTest, FocusKeepsDeliveringAfterTheFingerLeaves) {
    auto button = rect(display().stage(), 0, 0, 50, 50);
    auto other = rect(display().stage(), 100, 100, 50, 50);
    listen(*other, "other");
    // Captures the local handle by reference, which holds because every event is injected before
    // this test returns.
    button->onTouch = [this, &button](const TouchEvent& e) {
        log.push_back("button:" + std::to_string(static_cast<int>(e.phase)) + "@" + std::to_string(int(e.x)));
        // From here on events go to the button wherever the finger is, so the move at 120 skips
        // the object lying there and the release at 300 still arrives.
        if (e.phase == TouchPhase::Began) events().setFocus(button);
        // An empty handle gives up the focus. Without it the next press at 120 would go to the
        // button again and not to the object under it.
        if (e.phase == TouchPhase::Ended) events().setFocus({});
        return true;
    };
    events().injectTouch(TouchPhase::Began, 10, 10);
    EXPECT_EQ(events().focus(), button.get());
    events().injectTouch(TouchPhase::Moved, 120, 120);  // over `other`
    events().injectTouch(TouchPhase::Ended, 300, 300);  // over nothing
    EXPECT_EQ(log, (std::vector<std::string>{"button:0@10", "button:1@120", "button:2@300"}));
    EXPECT_EQ(events().focus(), nullptr);
    log.clear();
    events().injectTouch(TouchPhase::Began, 120, 120);
    EXPECT_EQ(log, (std::vector<std::string>{"other:0"}));
}

TEST_F(TouchTest, RemovingTheFocusedSubtreeDropsFocus) {
    auto group = display().newGroup(display().stage());
    auto inner = rect(*group, 0, 0, 50, 50);
    listen(*inner, "inner");
    events().setFocus(inner);
    // Only the parent is removed, not the focused object itself, so the focus must be dropped for
    // anything inside a removed subtree.
    group->removeSelf();
    EXPECT_EQ(events().focus(), nullptr);
    events().injectTouch(TouchPhase::Began, 10, 10);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, TapPassesThroughATouchOnlySurface) {
    auto button = rect(display().stage(), 0, 0, 100, 100);
    auto surface = rect(display().stage(), 0, 0, 100, 100);  // above the button
    listenTaps(*button, "button");
    listen(*surface, "surface");
    // The surface handles both touch phases, which stops them from reaching the button. The tap is
    // routed separately, and since the surface has no tap handler it goes on to the button.
    tap(50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"surface:0", "surface:2", "button:tap"}));
}

TEST_F(TouchTest, TapNeedsTheFingerToStayNearThePress) {
    auto button = rect(display().stage(), 0, 0, 200, 200);
    listenTaps(*button, "button");
    events().injectTouch(TouchPhase::Began, 50, 50);
    // 40 units from the press. The gesture is ruled out as a tap at this moment, so a release only
    // 2 units from the start does not bring it back.
    events().injectTouch(TouchPhase::Moved, 90, 50);  // dragged away...
    events().injectTouch(TouchPhase::Ended, 52, 50);  // ...and back: a drag, not a tap
    events().injectTouch(TouchPhase::Began, 50, 50);
    // A cancelled press gives no tap, even at the very same point.
    events().injectTouch(TouchPhase::Cancelled, 50, 50);
    EXPECT_TRUE(log.empty());
    events().injectTouch(TouchPhase::Began, 50, 50);
    // 5 across and 4 down is about 6.4 units from the press, which still counts as a tap.
    events().injectTouch(TouchPhase::Ended, 55, 54);  // within the slop
    EXPECT_EQ(log, (std::vector<std::string>{"button:tap"}));
    log.clear();
    events().injectTouch(TouchPhase::Began, 50, 50);
    // Time passes only through frames, so this is what makes the press too long to be a tap.
    frames(40);  // held for more than a second
    events().injectTouch(TouchPhase::Ended, 50, 50);
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchTest, InvisibleObjectsTakeTouchesOnlyWhenHitTestable) {
    auto plain = rect(display().stage(), 0, 0, 100, 100);
    auto blocker = rect(display().stage(), 0, 0, 100, 100);
    listen(*plain, "plain", false);
    listen(*blocker, "blocker", false);
    blocker->isVisible = false;
    // Keeps the invisible object in the hit test, so it is asked first and, returning false,
    // passes the event on.
    blocker->isHitTestable = true;
    events().injectTouch(TouchPhase::Began, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"blocker:0", "plain:0"}));
    log.clear();
    // Invisible and not hit-testable takes the object out of the hit test altogether, whereas zero
    // alpha alone does not.
    blocker->isHitTestable = false;
    plain->alpha = 0;  // fully transparent still takes touches
    events().injectTouch(TouchPhase::Moved, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"plain:1"}));
}

TEST_F(TouchTest, InvisibleGroupHidesItsChildrenAndContainersClip) {
    auto group = display().newGroup(display().stage());
    auto child = rect(*group, 0, 0, 100, 100);
    listen(*child, "child");
    // The child is still marked visible, but an invisible parent hides its whole subtree from
    // touches.
    group->isVisible = false;
    events().injectTouch(TouchPhase::Began, 50, 50);
    EXPECT_TRUE(log.empty());
    // Ends the press, so the container part below starts with a new one.
    events().injectTouch(TouchPhase::Ended, 50, 50);

    auto box = display().newContainer(display().stage(), 40, 40);
    box->x = 20;
    box->y = 20;  // clips to 0..40
    // In the container's coordinates -20 is 0 on the stage, so the rectangle covers 0 to 200 there
    // while the clip shows only 0 to 40. The press at 100 hits the rectangle but not the clip, and
    // nothing is logged for it.
    auto inside = rect(*box, -20, -20, 200, 200);
    listen(*inside, "inside");
    events().injectTouch(TouchPhase::Began, 30, 30);
    events().injectTouch(TouchPhase::Ended, 30, 30);
    events().injectTouch(TouchPhase::Began, 100, 100);  // on the rect, outside the clip
    EXPECT_EQ(log, (std::vector<std::string>{"inside:0", "inside:2"}));
}

TEST_F(TouchTest, HandlerThatRemovesItselfIsSafe) {
    auto self = rect(display().stage(), 0, 0, 100, 100);
    auto below = rect(display().stage(), 0, 0, 100, 100);
    // Moves the second rectangle to the bottom of the stage; created last, it would otherwise lie
    // on top and handle the touch first.
    display().stage().insert(0, below);
    listen(*below, "below");
    self->onTouch = [this](const TouchEvent& e) {
        // The handler goes on to use its captured this for the log, so the dispatcher must keep
        // the running function alive after onTouch is cleared.
        e.target->onTouch = nullptr;  // drops the running handler
        e.target->removeSelf();
        log.push_back("self");
        // Left unhandled, the event must still reach the object below although the current target
        // has just left the tree.
        return false;
    };
    events().injectTouch(TouchPhase::Began, 50, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "below:0"}));
    // A handle to a removed object tests as false, which is how its holder can tell that it is
    // gone.
    EXPECT_FALSE(self);
}
