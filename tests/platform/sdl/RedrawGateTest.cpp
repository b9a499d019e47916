// What makes the display draw a frame again: a change to anything it shows
// (and only to what it shows), a resize, an uncovered window; and that it
// draws on for a second after a change, then stops.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "GameFixture.h"
#include "core/TestEngine.h"
#include "platform/sdl/PictureSignature.h"
#include "platform/sdl/RedrawGate.h"
#include "platform/sdl/SdlDisplay.h"

using namespace plat;

namespace {

// A small tree of every kind, as the screens build them.
struct Scene {
    // Every object hangs under one group, so removing that group takes the whole scene off the
    // display's stage again. The box goes in first, which leaves it behind its siblings and lets a
    // later toFront() really change the order.
    explicit Scene(Display& d) : display(d) {
        group = d.newGroup(d.stage());
        box = d.newRect(*group, 100, 100, 50, 40);
        dot = d.newCircle(*group, 200, 200, 10);
        picture = d.newImage(*group, "images/background.jpg");
        // Two frames side by side, so that the sprite has a second one to switch to.
        sheet = d.newImageSheet("images/uisheet.png", {{0, 0, 32, 32}, {32, 0, 32, 32}});
        sprite = d.newSprite(*group, sheet, {});
        TextOptions text;
        text.text = "SCORE";
        text.x = 240;
        text.y = 40;
        text.fontSize = 20;
        label = d.newText(*group, text);
        hidden = d.newRect(*group, 10, 10, 5, 5);
        hidden->isVisible = false;
        faded = d.newGroup(*group);
        faded->alpha = 0;
        // Visible and opaque in itself; only the alpha of 0 on its parent keeps it off the screen,
        // unlike hidden, which is switched off directly.
        underFaded = d.newRect(*faded, 10, 10, 5, 5);
    }
    // Taken from the stage down, so it covers whatever else stands on the stage as well as this
    // scene.
    std::uint64_t signature() const { return pictureSignature(display.stage()); }

    // Borrowed, not owned: the engine that holds the display has to outlive the scene.
    Display& display;
    Ref<Group> group, faded;
    Ref<Rect> box, hidden, underFaded;
    Ref<Circle> dot;
    Ref<Image> picture;
    std::shared_ptr<ImageSheet> sheet;
    Ref<Sprite> sprite;
    Ref<Text> label;
};

struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
    // The signature must differ when this is true and must stay equal when it is false, so a
    // signature that moves too easily fails as surely as one that misses a change.
    bool shows;  // whether the picture can differ
};

TEST(PictureSignatureTest, MovesWithWhatIsDrawnAndNothingElse) {
    // Each row is applied to a freshly built scene, so rows don't build on one another and can be
    // added or reordered freely.
    const Change changes[] = {
        {"x", [](Scene& s) { s.box->x += 1; }, true},
        {"y of a group", [](Scene& s) { s.group->y += 0.5; }, true},
        {"scale", [](Scene& s) { s.dot->xScale = 1.01; }, true},
        {"rotation", [](Scene& s) { s.picture->rotation = 0.1; }, true},
        {"alpha", [](Scene& s) { s.box->alpha = 0.99; }, true},
        {"tint", [](Scene& s) { s.picture->fill.g = 0.5f; }, true},
        {"blending", [](Scene& s) { s.box->additive = true; }, true},
        {"anchor", [](Scene& s) { s.box->anchorX = 0; }, true},
        {"size", [](Scene& s) { s.box->w = 51; }, true},
        {"stroke", [](Scene& s) { s.dot->strokeWidth = 2; }, true},
        {"radius", [](Scene& s) { s.dot->radius = 11; }, true},
        {"shown", [](Scene& s) { s.hidden->isVisible = true; }, true},
        {"faded in", [](Scene& s) { s.faded->alpha = 0.5; }, true},
        {"sprite frame", [](Scene& s) { s.sprite->setFrame(2); }, true},
        {"texture", [](Scene& s) { s.picture->texture = s.sheet->texture; }, true},
        {"string", [](Scene& s) { s.label->setText("SCORE!"); }, true},
        {"font size", [](Scene& s) { s.label->setFontSize(21); }, true},
        {"outline", [](Scene& s) { s.label->setHalo({0, 0, 0, 1}, 2); }, true},
        {"order", [](Scene& s) { s.box->toFront(); }, true},
        {"removed", [](Scene& s) { s.dot->removeSelf(); }, true},
        {"added", [](Scene& s) { s.display.newRect(*s.group, 0, 0, 1, 1); }, true},
        {"reduced drawing", [](Scene& s) { s.group->drawResolution = 0.5; }, true},
        {"hidden object moved", [](Scene& s) { s.hidden->x = 300; }, false},
        {"object under alpha 0 moved", [](Scene& s) { s.underFaded->x = 300; }, false},
        {"set to the same value", [](Scene& s) { s.box->x = s.box->x; }, false},
        {"hit-testing", [](Scene& s) { s.box->isHitTestable = true; }, false},
        {"name", [](Scene& s) { s.box->name = "renamed"; }, false},
    };
    TestEngine t;
    for (const Change& c : changes) {
        Scene scene(t.engine->display());
        const std::uint64_t before = scene.signature();
        // Read twice with nothing changed in between: a signature that drifted by itself would let
        // every row that expects a difference pass for the wrong reason.
        EXPECT_EQ(scene.signature(), before) << "stable";
        c.apply(scene);
        EXPECT_EQ(scene.signature() != before, c.shows) << c.what;
        // The engine and its stage are shared by all rows, so the scene has to be cleared before
        // the next one is built.
        scene.group->removeSelf();
    }
}

TEST(RedrawGateTest, DrawsOnForASecondAfterAChangeThenStops) {
    RedrawGate gate;
    EXPECT_TRUE(gate.due(1)) << "the first frame";
    int drawn = 0;
    for (int i = 0; i < 100; ++i) drawn += gate.due(1) ? 1 : 0;
    // The first frame was drawn before the count began, so a change costs 1 + 32 = 33 draws
    // altogether.
    EXPECT_EQ(drawn, 32) << "a second and a frame of settling, then nothing";
    EXPECT_TRUE(gate.due(2)) << "a change";
    // The signature stays 2 from here on, so the draws counted below come from the invalidation
    // and not from a changed picture.
    gate.invalidate();
    drawn = 0;
    for (int i = 0; i < 100; ++i) drawn += gate.due(2) ? 1 : 0;
    // Here the immediate draw falls inside the loop, hence 1 + 32 = 33 where the first loop
    // counted 32.
    EXPECT_EQ(drawn, 33) << "invalidated: drawn at once, then settling again";
}

class RedrawWindowTest : public GameFixture {
protected:
    void SetUp() override {
        startEngine({.window = true, .drawEveryFrame = true});
        auto bg = display().newRect(display().stage(), 240, 426, 480, 853);
        bg->fill = {0.2f, 0.4f, 0.6f, 1};
        // Longer than the 33 draws a change costs in the gate's own test, so each test starts with
        // a picture that has settled.
        frames(60);
    }
    // Counts by difference, because framesDrawn() runs on from the start and already includes the
    // frames drawn in SetUp.
    std::uint64_t drawnOver(int n) {
        const std::uint64_t before = display().framesDrawn();
        frames(n);
        return display().framesDrawn() - before;
    }
    // Only queues the event, of which SDL keeps its own copy; the effect is to be looked for in
    // the frames run afterwards.
    void windowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        // The event carries the id of the display's own window, as a real one from SDL would. The
        // cast to a reference throws if the display is of another kind.
        e.window.windowID = dynamic_cast<SdlDisplay&>(display()).windowId();
        e.window.event = event;
        SDL_PushEvent(&e);
    }
};

TEST_F(RedrawWindowTest, AStillWindowDrawsOnlyWhenUncoveredOrResized) {
    ASSERT_NE(dynamic_cast<SdlDisplay&>(display()).window(), nullptr);
    EXPECT_EQ(drawnOver(300), 0u) << "nothing moves";
    windowEvent(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_EQ(drawnOver(1), 1u) << "uncovered: shown again";
    // One settling draw has been counted already and 32 remain, so 40 frames are enough to reach
    // the still state again.
    frames(40);
    EXPECT_EQ(drawnOver(100), 0u);
    SDL_SetWindowSize(dynamic_cast<SdlDisplay&>(display()).window(), 600, 900);
    EXPECT_EQ(drawnOver(1), 1u) << "resized";
    frames(40);
    EXPECT_EQ(drawnOver(100), 0u);
    // The middle of the 600 x 900 window, which the background covers. The last 100 frames drew
    // nothing, so this reads what the settling after the resize left behind.
    const Color c = display().readPixel(300, 450);
    EXPECT_NEAR(c.b, 0.6f, 0.01f) << "the still frame is still the picture";
}

}  // namespace
