/*
 * Runs a Storyboard on a headless engine, one frame at a time, and checks which scene events fire,
 * in what order and with which params, while changes and overlays animate. Registered factories
 * build RecordingScene objects that write each event into the fixture's Journal, and a test
 * compares the lines gathered since its last take(). The part of a change that happens inside the
 * call is checked before any frame runs, the rest after stepping frames. The storyboard pointer is
 * shared with code outside the fixture and depends on a live engine, so SetUp and TearDown fix the
 * order of both.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/storyboard.h"
#include "platform/Engine.h"

namespace {

using nlohmann::json;

// What the scenes of a test heard, in order, as "Scene.event" or
// "Scene.event(overlay)".
struct Journal {
    // Grows until take() empties it, so an expectation covers just the events since the previous
    // take.
    std::vector<std::string> lines;
    // The key leaves out the overlay name: the line "A.overlayBegan(O1)" has its params under
    // "A.overlayBegan". A later event with the same key overwrites them.
    std::map<std::string, json> params;  // last params per "Scene.event"
    // Keyed by scene name and not by object, so the counts carry on when a scene is destroyed and
    // built again.
    std::map<std::string, int> builds, touches, taps;
    // Raised by the scene's constructor and lowered by its destructor, so a scene object that
    // outlives its destroyScene event shows up here.
    int alive = 0;
    // Lets a test act from inside a handler.
    std::function<void(Scene&, const SceneEvent&)> hook;

    // The exchange moves the lines out and leaves an empty vector behind, so reading and clearing
    // are one step.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
};

// A scene that writes every event to the journal and builds a 100 x 100
// touch target at the content centre, with one per-frame handler of its own
// and one tied to the target.
class RecordingScene : public Scene {
public:
    // The journal does not use the string given to the base class: by createScene, name already
    // holds the registered name, as expected lines such as "A.createScene" show.
    explicit RecordingScene(Journal& j) : Scene("TST.scene"), j_(j) { ++j_.alive; }
    ~RecordingScene() override { --j_.alive; }

    // The event is noted before anything is built, so a hook that runs on createScene finds target
    // still empty.
    void createScene(const SceneEvent& e) override {
        note(e);
        plat::Display& d = plat::engine()->display();
        target = d.newRect(*view, d.metrics().contentCenterX, d.metrics().contentCenterY, 100, 100);
        // Counts the Began phase alone, so a press and its release add one touch. Returning true
        // marks the event as handled.
        target->onTouch = [this](const plat::TouchEvent& t) {
            if (t.phase == plat::TouchPhase::Began) ++j_.touches[name];
            return true;
        };
        target->onTap = [this](const plat::TapEvent&) {
            ++j_.taps[name];
            return true;
        };
        // Tied to no object, this handler belongs to the scene as a whole; the next one is tied to
        // target. Two counters let a test see that both kinds stop when the scene leaves.
        addEnterFrame([this](const plat::FrameEvent&) { ++sceneFrames; });
        addEnterFrame([this](const plat::FrameEvent&) { ++targetFrames; }, target);
    }
    void willEnterScene(const SceneEvent& e) override { note(e); }
    // The counter goes up before the note, so a hook running on enterScene already sees the new
    // value.
    void enterScene(const SceneEvent& e) override { ++entered, note(e); }
    void exitScene(const SceneEvent& e) override { note(e); }
    void didExitScene(const SceneEvent& e) override { note(e); }
    void destroyScene(const SceneEvent& e) override { note(e); }
    void overlayBegan(const SceneEvent& e) override { note(e); }
    void overlayEnded(const SceneEvent& e) override { note(e); }
    bool onBackKeyPress() override { return true; }

    plat::Ref<plat::Rect> target;
    // These start at zero in each new object, which is how a test tells a rebuilt scene from a
    // reused one.
    int entered = 0, sceneFrames = 0, targetFrames = 0;

private:
    // The hook comes last. When it throws, the line and params are already stored, and when it
    // starts another change, the lines of that change follow this one.
    void note(const SceneEvent& e) {
        std::string line = name + "." + e.name;
        if (!e.sceneName.empty()) line += "(" + e.sceneName + ")";
        j_.lines.push_back(line);
        j_.params[name + "." + e.name] = e.params;
        if (j_.hook) j_.hook(*this, e);
    }
    Journal& j_;
};

// A snapshot of what the engine holds alive. Two equal snapshots around some work mean that it
// left no net extra objects, listeners, timers or transitions.
struct LiveCounts {
    int objects, frameListeners, timers, transitions;
    // The braces fill the fields by position, so the calls must stay in the order in which the
    // fields are declared.
    static LiveCounts now() {
        plat::Engine& e = *plat::engine();
        return {e.display().liveObjects(), e.events().liveFrameListeners(), e.timers().liveTimers(),
                e.transitions().liveTransitions()};
    }
    bool operator==(const LiveCounts&) const = default;
};

// GoogleTest finds this by argument type and uses it to print both snapshots when a comparison
// fails.
void PrintTo(const LiveCounts& c, std::ostream* os) {
    *os << "{objects " << c.objects << ", frame listeners " << c.frameListeners << ", timers "
        << c.timers << ", transitions " << c.transitions << "}";
}

class StoryboardTest : public ::testing::Test {
protected:
    // The engine is made before the Storyboard, and the scenes are registered by factory only:
    // none is built until a test goes to it or shows it.
    void SetUp() override {
        plat::EngineOptions o;
        o.headless = true;
        o.pixelWidth = 540;
        o.pixelHeight = 960;
        o.seed = 1;
        // The process id keeps test processes that run side by side out of each other's data
        // folder.
        o.dataDir = (std::filesystem::temp_directory_path() / ("vellora-storyboard-test-" + std::to_string(::getpid()))).string();
        engine = std::make_unique<plat::Engine>(o);
        // Exceptions thrown in handlers end up here as messages, so a test can demand exactly one
        // error or none.
        engine->events().setErrorHandler([this](const plat::ErrorEvent& e) { errors.push_back(e.message); });
        storyboard = std::make_unique<Storyboard>();
        for (const char* n : {"A", "B", "C", "O1", "O2"}) {
            // The factory runs long after this loop, so it captures its own string by value.
            std::string name = n;
            storyboard->registerScene(name, [this, name] {
                ++journal.builds[name];
                return std::make_unique<RecordingScene>(journal);
            });
        }
    }
    // The storyboard goes first, while the engine its scenes draw on still exists. Both go before
    // the members are destroyed, because the scene destructors still write to journal.
    void TearDown() override {
        storyboard.reset();
        engine.reset();
    }

    // One step is one frame of a thirtieth of a second: three frames make 100 ms.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }
    // Longer than any effect the tests use.
    void settle() { frames(20); }
    // Brings a scene fully on and throws away the events of doing so, so the test's next take()
    // starts with its own actions.
    void enter(const std::string& name) {
        storyboard->gotoScene(name);
        settle();
        journal.take();
    }
    // Gives null when the scene does not exist, since the cast of a null pointer is null.
    RecordingScene* scene(const std::string& name) {
        return dynamic_cast<RecordingScene*>(storyboard->getScene(name));
    }
    // Press and release are queued together and a single step follows, so this makes one whole tap
    // and also moves any running effect on by one frame.
    void touchCentre() {
        const plat::ContentMetrics& m = engine->display().metrics();
        engine->events().injectTouch(plat::TouchPhase::Began, m.contentCenterX, m.contentCenterY);
        engine->events().injectTouch(plat::TouchPhase::Ended, m.contentCenterX, m.contentCenterY);
        engine->step();
    }

    std::unique_ptr<plat::Engine> engine;
    // Scenes hold a reference to this object, so it must outlive each of them.
    Journal journal;
    std::vector<std::string> errors;
};

using Lines = std::vector<std::string>;

// Sorts the run of lines [from, from + n) so a set of calls in no
// particular order compares equal.
Lines sortedRun(Lines lines, size_t from, size_t n) {
    // A list too short for the run is returned unsorted, so the comparison fails with a readable
    // difference and no iterator passes the end.
    if (from + n <= lines.size()) std::sort(lines.begin() + from, lines.begin() + from + n);
    return lines;
}

TEST_F(StoryboardTest, FirstChangeHasNoPreviousSceneAndStillAnimates) {
    storyboard->gotoScene("A");
    // No frame has run yet: building the scene and announcing it both happen inside gotoScene,
    // while enterScene waits for the effect to end.
    EXPECT_EQ(journal.take(), (Lines{"A.createScene", "A.willEnterScene"}));
    EXPECT_TRUE(storyboard->isTouchBlocked());
    EXPECT_EQ(storyboard->getCurrentSceneName(), "A");
    EXPECT_EQ(storyboard->getPreviousSceneName(), "");
    EXPECT_EQ(storyboard->getTopmostSceneName(), "A");

    // Default effect: crossFade, 300 ms, so nine frames are not enough.
    frames(8);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_LT(scene("A")->view->alpha, 1.0);
    // Eight frames were about 267 ms of the 300, and these two bring the total to about 333 ms,
    // past the end.
    frames(2);
    EXPECT_EQ(journal.take(), (Lines{"A.enterScene"}));
    EXPECT_FALSE(storyboard->isTouchBlocked());
    EXPECT_DOUBLE_EQ(scene("A")->view->alpha, 1.0);
}

TEST_F(StoryboardTest, ChangeWithOverlaysRunsEveryEventInOrder) {
    enter("A");
    // O1 takes A as its parent and O2 then sits on top of O1, so the change below has a stack of
    // two overlays to take down.
    storyboard->showOverlay("O1", {.isModal = true});
    settle();
    storyboard->showOverlay("O2");
    settle();
    journal.take();

    storyboard->gotoScene("B", {.effect = "fade", .time = 200, .params = {{"k", 1}}});
    // The new scene is built before the old one is told to leave. The overlays hear nothing until
    // the effect is over.
    EXPECT_EQ(journal.take(), (Lines{"B.createScene", "A.exitScene", "B.willEnterScene"}));
    EXPECT_EQ(storyboard->getTopmostSceneName(), "B");
    settle();

    Lines expected{"A.didExitScene", "O2.exitScene", "O1.exitScene", "A.destroyScene",
                   "O1.destroyScene", "O2.destroyScene", "B.enterScene"};
    // Entries 0 to 2 have a fixed order: A first, then the overlays from the top down. Entries 3
    // to 5 are the three destroyScene calls, which may come in any order, so that run alone is
    // sorted.
    EXPECT_EQ(sortedRun(journal.take(), 3, 3), expected);
    for (const char* e : {"B.createScene", "B.willEnterScene", "B.enterScene"})
        EXPECT_EQ(journal.params[e], (json{{"k", 1}})) << e;
    // The params belong to the arriving scene. Indexing the map would also give null for a missing
    // key, but the journal line checked above proves that the event did run.
    EXPECT_TRUE(journal.params["A.exitScene"].is_null());

    EXPECT_EQ(storyboard->getOverlayCount(), 0);
    EXPECT_EQ(storyboard->getPreviousSceneName(), "A");
    for (const char* gone : {"A", "O1", "O2"}) EXPECT_EQ(storyboard->getScene(gone), nullptr) << gone;
    EXPECT_EQ(journal.alive, 1);
    EXPECT_FALSE(storyboard->isTouchBlocked());
}

TEST_F(StoryboardTest, ShowingAndHidingAModalOverlay) {
    enter("A");
    storyboard->showOverlay("O1", {.effect = "fade", .time = 100, .params = {{"shown", true}},
                                   .isModal = true, .modalAlpha = 0.5});
    // The overlay becomes topmost and blocks touches within the call, but the parent hears of it
    // only after the effect ends.
    EXPECT_EQ(journal.take(), (Lines{"O1.createScene", "O1.willEnterScene"}));
    EXPECT_EQ(storyboard->getTopmostSceneName(), "O1");
    EXPECT_EQ(storyboard->getOverlayNames(), (Lines{"O1"}));
    EXPECT_TRUE(storyboard->isTouchBlocked());

    Scene* o1 = storyboard->getScene("O1");
    ASSERT_TRUE(o1->modalRect);
    // The backdrop has to be the lowest child, or it would cover the overlay's own content and
    // take its touches.
    EXPECT_EQ(o1->view->child(0), o1->modalRect.get());
    // No parent was named, so the scene that was on top at the time of the call is used.
    EXPECT_EQ(o1->modalParentName, "A");
    EXPECT_DOUBLE_EQ(o1->modalRect->alpha, 0.5);
    EXPECT_TRUE(o1->modalRect->isHitTestable);
    const plat::ContentMetrics& m = engine->display().metrics();
    // The origin is zero or negative when the screen reaches past the content area. With a content
    // width of 320 and an origin of -20, for instance, the rect is 320 + 40 = 360 wide and covers
    // both margins.
    EXPECT_DOUBLE_EQ(o1->modalRect->w, m.contentWidth - 2 * m.screenOriginX);
    EXPECT_DOUBLE_EQ(o1->modalRect->h, m.contentHeight - 2 * m.screenOriginY);

    settle();
    EXPECT_EQ(journal.take(), (Lines{"O1.enterScene", "A.overlayBegan(O1)"}));
    EXPECT_EQ(journal.params["A.overlayBegan"], (json{{"shown", true}}));
    EXPECT_FALSE(storyboard->isTouchBlocked());

    // The hide's params reach the parent, not those of the show.
    storyboard->hideOverlay({.effect = "fade", .time = 200, .params = {{"resume", true}}});
    EXPECT_EQ(journal.take(), (Lines{"O1.exitScene"}));
    // The overlay leaves the list at once, although its view is still fading and its scene still
    // exists.
    EXPECT_EQ(storyboard->getOverlayCount(), 0);
    EXPECT_EQ(storyboard->getTopmostSceneName(), "O1");  // the back key still goes to it
    EXPECT_TRUE(storyboard->isTouchBlocked());
    settle();
    // The parent is told last, once the overlay has been destroyed, so an overlayEnded handler can
    // no longer find it by name.
    EXPECT_EQ(journal.take(), (Lines{"O1.didExitScene", "O1.destroyScene", "A.overlayEnded(O1)"}));
    EXPECT_EQ(journal.params["A.overlayEnded"], (json{{"resume", true}}));
    EXPECT_EQ(storyboard->getTopmostSceneName(), "A");
    EXPECT_EQ(storyboard->getScene("O1"), nullptr);
    EXPECT_FALSE(storyboard->isTouchBlocked());

    // Shown again, it is built from nothing.
    storyboard->showOverlay("O1");
    EXPECT_EQ(journal.builds["O1"], 2);
}

TEST_F(StoryboardTest, OverlaysStackAndReShowingOnlyBringsToFront) {
    enter("A");
    storyboard->showOverlay("O1");
    settle();
    storyboard->showOverlay("O2");
    settle();
    // Each overlay reports to whatever was topmost when it was shown, so O2 is announced to O1 and
    // not to A.
    EXPECT_EQ(journal.take(), (Lines{"O1.createScene", "O1.willEnterScene", "O1.enterScene",
                                     "A.overlayBegan(O1)", "O2.createScene", "O2.willEnterScene",
                                     "O2.enterScene", "O1.overlayBegan(O2)"}));

    storyboard->showOverlay("O1");
    EXPECT_TRUE(journal.lines.empty());
    // Bringing O1 to the front changes the drawing order on the stage, checked next, but not the
    // order of this list. That difference decides which overlay hideOverlay picks.
    EXPECT_EQ(storyboard->getOverlayNames(), (Lines{"O1", "O2"}));
    EXPECT_EQ(storyboard->stage->child(storyboard->stage->numChildren() - 1),
              storyboard->getScene("O1")->view.get());

    storyboard->hideOverlay();  // the topmost of the list: O2, whose parent is O1
    settle();
    EXPECT_EQ(journal.take(), (Lines{"O2.exitScene", "O2.didExitScene", "O2.destroyScene",
                                     "O1.overlayEnded(O2)"}));
    EXPECT_EQ(storyboard->getTopmostSceneName(), "O1");
    EXPECT_EQ(storyboard->getTopmostOverlayName(), "O1");
}

TEST_F(StoryboardTest, OverlayWithAMissingParentTellsNobody) {
    enter("A");
    // A parent name is taken as given and not checked when the overlay is shown. It names no
    // scene, so neither overlayBegan nor overlayEnded is delivered.
    storyboard->showOverlay("O1", {.isModal = true, .modalParentName = "ghost"});
    settle();
    storyboard->hideOverlay();
    settle();
    EXPECT_EQ(journal.take(), (Lines{"O1.createScene", "O1.willEnterScene", "O1.enterScene",
                                     "O1.exitScene", "O1.didExitScene", "O1.destroyScene"}));
    EXPECT_EQ(storyboard->getTopmostSceneName(), "O1");
    // The name and the scene can disagree: the name still reads O1 after that scene is gone, so a
    // caller of getTopmostScene has to check for null.
    EXPECT_EQ(storyboard->getTopmostScene(), nullptr);
}

TEST_F(StoryboardTest, RemovingAShownOverlayEndsItWithoutTellingTheParent) {
    enter("A");
    storyboard->showOverlay("O1", {.isModal = true});
    settle();
    journal.take();
    storyboard->removeScene("O1");
    // Removal runs no effect and completes inside the call. It sends neither didExitScene to the
    // overlay nor overlayEnded to A.
    EXPECT_EQ(journal.take(), (Lines{"O1.exitScene", "O1.destroyScene"}));
    EXPECT_EQ(storyboard->getOverlayCount(), 0);
    EXPECT_FALSE(storyboard->isTouchBlocked());
    // Runs frames to show that the removal left no delayed event behind.
    settle();
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(StoryboardTest, HideOperationsWithNothingToHideDoNothing) {
    enter("A");
    storyboard->hideOverlay();
    storyboard->hideNamedOverlay("O1");
    storyboard->hideAllOverlays();
    storyboard->removeOverlay(nullptr);
    storyboard->removeScene("nothing");
    storyboard->showOverlay("");
    settle();
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_FALSE(storyboard->isTouchBlocked());
    EXPECT_EQ(storyboard->getTopmostSceneName(), "A");
}

TEST_F(StoryboardTest, GoingToTheCurrentSceneThrowsAndChangesNothing) {
    enter("A");
    enter("B");
    // A try block is used because the exact message matters, not just the type of the exception.
    try {
        storyboard->gotoScene("B", {.effect = "fade", .time = 100});
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Reloading of current scene is not supported.");
    }
    EXPECT_EQ(storyboard->getCurrentSceneName(), "B");
    EXPECT_EQ(storyboard->getPreviousSceneName(), "A");
    EXPECT_EQ(storyboard->getTopmostSceneName(), "B");
    EXPECT_FALSE(storyboard->isTouchBlocked());
    settle();
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(scene("B")->entered, 1);
}

TEST_F(StoryboardTest, AnUnknownOrInvalidSceneThrowsAndChangesNothing) {
    // This name is registered, but its factory yields no scene, which is a different error from a
    // name that was never registered.
    storyboard->registerScene("broken", [] { return std::unique_ptr<Scene>(); });
    enter("A");
    struct Case {
        std::string name, message;
    };
    for (const Case& c : {Case{"nowhere", "Unknown scene: nowhere"},
                          Case{"broken", "Invalid scene module: broken"}}) {
        // Both ways of asking for a scene are tried for both names in one run, so state left over
        // from one failed attempt would also spoil the checks of the next.
        for (bool overlay : {false, true}) {
            try {
                overlay ? storyboard->showOverlay(c.name) : storyboard->gotoScene(c.name);
                // ADD_FAILURE lets the loops go on to the remaining cases, where FAIL would return
                // from the test.
                ADD_FAILURE() << c.name << " did not throw";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(e.what(), c.message);
            }
            EXPECT_EQ(storyboard->getCurrentSceneName(), "A");
            EXPECT_EQ(storyboard->getPreviousSceneName(), "");
            EXPECT_EQ(storyboard->getTopmostSceneName(), "A");
            EXPECT_EQ(storyboard->getOverlayCount(), 0);
            EXPECT_FALSE(storyboard->isTouchBlocked());
        }
    }
    // A is still the current scene, so clearing out other scenes spares it.
    storyboard->removeAll();
    settle();
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_NE(storyboard->getScene("A"), nullptr);
}

// A touch in a window's letterbox bar maps to a point beyond the screen,
// where objects of the screen under a modal overlay may lie; the overlay
// swallows it there too, and once it is hidden the touch reaches them again.
TEST_F(StoryboardTest, AModalOverlaySwallowsTouchesBeyondTheScreen) {
    enter("A");
    RecordingScene* a = scene("A");
    ASSERT_TRUE(a);
    a->target->x = -400;  // left of the screen, where a left bar maps
    const double y = a->target->y;
    auto tapBeyond = [&] {
        engine->events().injectTouch(plat::TouchPhase::Began, -400, y);
        engine->events().injectTouch(plat::TouchPhase::Ended, -400, y);
        frames(1);
    };
    storyboard->showOverlay("O1", {.effect = "fade", .time = 100, .isModal = true, .modalAlpha = 0.5});
    settle();
    tapBeyond();
    EXPECT_EQ(journal.touches["A"], 0);
    EXPECT_EQ(journal.taps["A"], 0);

    storyboard->hideOverlay({.effect = "fade", .time = 100});
    settle();
    tapBeyond();
    // The same tap now lands, which proves that the target could be reached at this point and that
    // the zeros above were the overlay's doing.
    EXPECT_EQ(journal.touches["A"], 1);
    EXPECT_EQ(journal.taps["A"], 1);
}

TEST_F(StoryboardTest, TouchesAreSwallowedWhileAChangeAnimates) {
    enter("A");
    touchCentre();
    EXPECT_EQ(journal.touches["A"], 1);
    EXPECT_EQ(journal.taps["A"], 1);

    storyboard->gotoScene("B", {.effect = "fade", .time = 200});
    frames(1);
    // One touch early in the change and another a frame later, both within its 200 ms. Neither the
    // leaving nor the arriving scene may count them.
    touchCentre();
    frames(1);
    touchCentre();
    EXPECT_EQ(journal.touches["A"], 1);
    EXPECT_EQ(journal.touches["B"], 0);
    EXPECT_EQ(journal.taps["B"], 0);

    settle();
    touchCentre();
    EXPECT_EQ(journal.touches["B"], 1);
    EXPECT_EQ(journal.taps["B"], 1);

    storyboard->showOverlay("O1", {.effect = "fade", .time = 100});
    scene("O1")->target->removeSelf();  // leave nothing of the overlay's own in the way
    // The effect of the overlay is still running, so even a non-modal one blocks the scene below
    // until it has entered.
    touchCentre();
    EXPECT_EQ(journal.touches["B"], 1);
    settle();
    touchCentre();  // a non-modal overlay lets touches through to the scene below
    EXPECT_EQ(journal.touches["B"], 2);
}

TEST_F(StoryboardTest, AnInvisibleModalBackdropSwallowsTouches) {
    enter("A");
    // With alpha 0 nothing of the backdrop is seen, yet it must still take touches. That rests on
    // its isHitTestable flag, since being visible cannot be the condition.
    storyboard->showOverlay("O1", {.isModal = true, .modalAlpha = 0});
    settle();
    scene("O1")->target->removeSelf();  // only the backdrop is left in the overlay
    touchCentre();
    EXPECT_EQ(journal.touches["A"], 0);
    EXPECT_EQ(journal.taps["A"], 0);
    storyboard->hideOverlay();
    settle();
    touchCentre();
    EXPECT_EQ(journal.touches["A"], 1);
}

TEST_F(StoryboardTest, RemovedSceneIsRebuiltFromNothing) {
    enter("A");
    // Were this object reused, entering again would make the count 41; a new object gives 1.
    scene("A")->entered = 40;  // state of the first object
    storyboard->removeScene("A");
    // Removing the current scene sends destroyScene alone, with no exit events before it.
    EXPECT_EQ(journal.take(), (Lines{"A.destroyScene"}));
    EXPECT_EQ(storyboard->getScene("A"), nullptr);
    EXPECT_EQ(journal.alive, 0);

    enter("B");
    storyboard->gotoScene("A");
    settle();
    EXPECT_EQ(journal.builds["A"], 2);
    EXPECT_EQ(journal.take(), (Lines{"A.createScene", "B.exitScene", "A.willEnterScene",
                                     "B.didExitScene", "B.destroyScene", "A.enterScene"}));
    EXPECT_EQ(scene("A")->entered, 1);
}

TEST_F(StoryboardTest, LiveObjectsAreBackAfterTheScenesAreDestroyed) {
    enter("A");
    // The baseline includes A's own view, target and handlers. A later A builds the same set, so
    // the counts can be compared although the object is another one.
    const LiveCounts base = LiveCounts::now();
    storyboard->gotoScene("B", {.effect = "slideLeft", .time = 200});
    // The overlay is shown while the slide to B is still running, so the count also covers a
    // change and an overlay that overlap.
    storyboard->showOverlay("O1", {.isModal = true});
    settle();
    enter("A");  // B and O1 are destroyed, A is rebuilt
    EXPECT_EQ(LiveCounts::now(), base);
    storyboard->showOverlay("O1", {.isModal = true});
    settle();
    storyboard->hideOverlay();
    settle();
    EXPECT_EQ(LiveCounts::now(), base);
}

TEST_F(StoryboardTest, LeavingSceneLosesTheFrameHandlersOfItsView) {
    enter("A");
    RecordingScene* a = scene("A");
    // A handler tied to an object outside the view is left to the scene.
    plat::Ref<plat::Rect> outside = engine->display().newRect(engine->display().stage(), 0, 0, 1, 1);
    int outsideFrames = 0;
    a->addEnterFrame([&](const plat::FrameEvent&) { ++outsideFrames; }, outside);
    // Includes three handlers added through A: one for the scene, one for its target and one for
    // the outside object.
    const int listeners = engine->events().liveFrameListeners();

    storyboard->gotoScene("B", {.effect = "fade", .time = 200});
    // Read straight after the call, so the checks below show that the handlers of the view stop at
    // the start of the change and not when A is destroyed.
    const int sceneFrames = a->sceneFrames, targetFrames = a->targetFrames;
    // These 100 ms are half of the effect, so A still exists and the pointer may be read. After
    // the settle below it may not.
    frames(3);
    EXPECT_EQ(a->sceneFrames, sceneFrames);
    EXPECT_EQ(a->targetFrames, targetFrames);
    EXPECT_EQ(outsideFrames, 3);
    settle();  // A is destroyed: the object's last handler goes with it
    // A's three handlers are gone and B has added two, so the total falls by one.
    EXPECT_EQ(engine->events().liveFrameListeners(), listeners - 1);
    // The rect sits on the stage and not in A's view, so destroying A does not remove it.
    outside->removeSelf();
}

TEST_F(StoryboardTest, SceneCanLeaveFromItsOwnHandler) {
    enter("A");
    RecordingScene* a = scene("A");
    bool aliveAfterCall = false;
    int calls = 0;
    // Leaves from a touch of its own view, with no effect time at all.
    a->target->onTouch = [&](const plat::TouchEvent& t) {
        // Acts on the press only; a second gotoScene("B") from the release would throw, as B is
        // current by then.
        if (t.phase != plat::TouchPhase::Began) return true;
        ++calls;
        storyboard->gotoScene("B", {.effect = "fade", .time = 0});
        // The running lambda is stored in A's own target. Destroying A inside gotoScene, even with
        // an effect time of zero, would free the code's captures while it still uses them, so the
        // destruction must wait.
        aliveAfterCall = storyboard->getScene("A") == a && a->view && a->target;
        return true;
    };
    const plat::ContentMetrics& m = engine->display().metrics();
    engine->events().injectTouch(plat::TouchPhase::Began, m.contentCenterX, m.contentCenterY);
    engine->step();
    // The release comes a frame later than the press, when the scene that took the press has
    // already been left.
    engine->events().injectTouch(plat::TouchPhase::Ended, m.contentCenterX, m.contentCenterY);
    frames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(aliveAfterCall);
    EXPECT_EQ(storyboard->getScene("A"), nullptr);
    EXPECT_EQ(scene("B")->entered, 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(StoryboardTest, BlockerStaysOnUntilTheLaterOfTwoChangesEnds) {
    enter("A");
    journal.hook = [](Scene& s, const SceneEvent& e) {
        // Starts the second change from within the end of the first, so the two overlap at the
        // moment when the first would lift the blocker.
        if (s.name == "B" && e.name == "enterScene") storyboard->gotoScene("C", {.time = 200});
    };
    storyboard->gotoScene("B", {.time = 100});
    // The 100 ms change ends within these four frames, while the 200 ms one started at its end is
    // still under way.
    frames(4);  // B has entered, C is arriving
    EXPECT_EQ(scene("B")->entered, 1);
    EXPECT_TRUE(storyboard->isTouchBlocked());
    journal.hook = nullptr;
    settle();
    EXPECT_FALSE(storyboard->isTouchBlocked());
    EXPECT_EQ(storyboard->getCurrentSceneName(), "C");
    EXPECT_EQ(scene("C")->entered, 1);
    EXPECT_EQ(journal.alive, 1);
}

TEST_F(StoryboardTest, AnUnknownEffectRestsTheViewAndStillTakesItsTime) {
    enter("A");
    storyboard->gotoScene("B", {.effect = "spin", .time = 200});
    Scene* b = storyboard->getScene("B");
    // An unknown effect name gives no starting state: the view is in its final place at once, and
    // only the wait of 200 ms remains.
    EXPECT_DOUBLE_EQ(b->view->alpha, 1);
    EXPECT_DOUBLE_EQ(b->view->x, 0);
    frames(3);
    EXPECT_EQ(scene("B")->entered, 0);
    EXPECT_TRUE(storyboard->isTouchBlocked());
    settle();
    EXPECT_EQ(scene("B")->entered, 1);
}

TEST_F(StoryboardTest, AFaultyHandlerIsReportedAndTheChangeCompletes) {
    enter("A");
    journal.hook = [](Scene& s, const SceneEvent& e) {
        if (s.name == "A" && e.name == "didExitScene") throw std::runtime_error("boom");
    };
    storyboard->gotoScene("B", {.time = 100});
    settle();
    // The exception goes to the engine's error handler and does not stop the change: A is still
    // destroyed and B still enters.
    EXPECT_EQ(errors, (Lines{"boom"}));
    EXPECT_EQ(storyboard->getScene("A"), nullptr);
    EXPECT_EQ(scene("B")->entered, 1);
    EXPECT_FALSE(storyboard->isTouchBlocked());
}

// The two views while a 300 ms change runs, sampled after 3 frames (100 ms)
// and 6 frames (200 ms). The leaving tween starts 1 ms late. Positions are in
// units of the visible screen width W.
struct EffectCase {
    const char* effect;
    const char* prop;  // "alpha" or "x"
    // For slideLeft at frame 3 the leaving view has t = 99/300 = 0.33, so x = -(1 - 0.67^2) =
    // -0.5511. The arriving view has t = 1/3 and comes from +1, so x = (2/3)^2 = 0.4444.
    double leaving3, arriving3, leaving6, arriving6;
};

void PrintTo(const EffectCase& c, std::ostream* os) { *os << c.effect; }

class StoryboardEffectTest : public StoryboardTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(StoryboardEffectTest, ViewsFollowTheEffectFrameByFrame) {
    const EffectCase& c = GetParam();
    const bool isX = std::string(c.prop) == "x";
    const plat::ContentMetrics& m = engine->display().metrics();
    // Dividing x by the visible width keeps the table independent of the screen size; alpha is
    // already a fraction and is divided by 1.
    const double unit = isX ? m.contentWidth - 2 * m.screenOriginX : 1;
    auto value = [&](const plat::Group& g) { return (isX ? g.x : g.alpha) / unit; };

    enter("A");
    // This reference lasts only as long as A does, so the leaving view is read at frames 3 and 6
    // and no more after the change ends at frame 9.
    plat::Group& leaving = *storyboard->getScene("A")->view;
    storyboard->gotoScene("B", {.effect = c.effect, .time = 300});
    plat::Group& arriving = *storyboard->getScene("B")->view;
    frames(3);
    EXPECT_NEAR(value(leaving), c.leaving3, 1e-4) << "leaving, frame 3";
    EXPECT_NEAR(value(arriving), c.arriving3, 1e-4) << "arriving, frame 3";
    frames(3);
    EXPECT_NEAR(value(leaving), c.leaving6, 1e-4) << "leaving, frame 6";
    EXPECT_NEAR(value(arriving), c.arriving6, 1e-4) << "arriving, frame 6";
    frames(3);
    EXPECT_DOUBLE_EQ(value(arriving), isX ? 0 : 1);
    EXPECT_EQ(scene("B")->entered, 1);
}

// Linear: 1 - 99/300, 1 - 199/300. Quadratic ease-out: 1 - (1 - t)^2.
INSTANTIATE_TEST_SUITE_P(
    Effects, StoryboardEffectTest,
    ::testing::Values(EffectCase{"fade", "alpha", 0.67, 0.333333, 0.336667, 0.666667},
                      EffectCase{"crossFade", "alpha", 0.67, 0.333333, 0.336667, 0.666667},
                      EffectCase{"fadeOver", "alpha", 1, 0.555556, 1, 0.888889},
                      EffectCase{"slideLeft", "x", -0.5511, 0.444444, -0.886656, 0.111111},
                      EffectCase{"slideRight", "x", 0.5511, -0.444444, 0.886656, -0.111111}),
    [](const auto& info) { return std::string(info.param.effect); });

}  // namespace
