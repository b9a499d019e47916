/*
 * Runs boards with real display objects on a test engine and checks where images stand, how they
 * are stacked, what a touch does and how a peg hops. make() builds the views in one layer, then a
 * board that gets its holes and grooves through them. Injected touches pass through the tap areas
 * to the board, and update() advances a hop by one frame. The controller and sounds are still
 * doubles, so a test can tell from silence that a touch reached no hole.
 */
#include "game/Hole.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/TestEngine.h"
#include "game/Board.h"
#include "game/BoardDoubles.h"
#include "game/BoardLayouts.h"
#include "game/BoardViews.h"
#include "game/Path.h"

namespace {

// A real board with display views in a layer at the stage's origin, so board
// units and content units coincide.
class BoardViewTest : public ::testing::Test {
protected:
    // Comes first because the display and layer below are initialised from it, and so that it is
    // destroyed after everything built on it.
    TestEngine te;
    plat::Display& display = te.engine->display();
    plat::Ref<plat::Group> layer = display.newGroup(display.stage());
    RecordingGame game;
    RecordingSounds sounds;
    std::unique_ptr<BoardViews> views;
    std::unique_ptr<Board> board;

    Board& make(const char* key, int empty = 1, bool nums = false, TapState state = TapState::ChoosePeg) {
        // The old board goes first because it holds a pointer to the views replaced on the next
        // line.
        board.reset();
        views = std::make_unique<BoardViews>(*layer, nums, &display);
        const BoardLayout* l = BoardLayouts::byKey(key);
        Board::setLayout(*l);
        board = std::make_unique<Board>(Board::Params{&game, l, empty, state, views.get(), &sounds, nullptr});
        return *board;
    }
    // static_cast does not check the type; it holds here because the board's views come from
    // BoardViews, which makes Hole objects.
    Hole& hole(int i) { return *static_cast<Hole*>(board->hole(i)); }
};

}  // namespace

TEST_F(BoardViewTest, PositionAtColumnOneRowOneIsCentredAt64) {
    make("rectangle12_3333");
    Hole& h = hole(1);
    EXPECT_EQ(h.homex, 64);
    EXPECT_EQ(h.homey, 64);
    EXPECT_EQ(h.spritex, 64);
    for (plat::DisplayObject* img : {static_cast<plat::DisplayObject*>(h.holeImage()), static_cast<plat::DisplayObject*>(h.pegImage()),
                                     static_cast<plat::DisplayObject*>(h.questionImage())}) {
        ASSERT_NE(img, nullptr);
        // The images are 128 square, so a centre at 64 puts their edges at 0 and 128.
        const plat::Bounds b = img->contentBounds();
        EXPECT_DOUBLE_EQ(b.xMin, 0);
        EXPECT_DOUBLE_EQ(b.yMin, 0);
        EXPECT_DOUBLE_EQ(b.xMax, 128);
        EXPECT_DOUBLE_EQ(b.yMax, 128);
    }
    // Neighbours sit one spacing away: position 2 along the row, 4 below right.
    EXPECT_DOUBLE_EQ(hole(2).homex, 64 + 115.47);
    EXPECT_DOUBLE_EQ(hole(4).homex, 64 + 57.735);
    // Half a spacing across and 100 down is again about 115.47 in a straight line, so slanted
    // neighbours are as far apart as those in a row.
    EXPECT_DOUBLE_EQ(hole(4).homey, 164);
}

TEST_F(BoardViewTest, GroovesStandBelowTheirCentresAtTheJumpAngle) {
    make("xhourglass10");
    struct Case {
        int a, b;
        double x, y, rotation;
    };
    // For 3-6 the centres are (179.47, 164) and (237.205, 264), with their middle at (208.3375,
    // 214); the groove lies 32 lower, at 246. As y grows downwards, a positive angle turns
    // clockwise. The half spacing 57.735 is rounded, hence 60.00001 and not 60.
    const Case cases[] = {
        {3, 6, 208.3375, 246, 60.00001},   // down and to the right
        {4, 6, 266.0725, 246, 119.99999},  // down and to the left
        {7, 8, 121.735, 396, 0},           // along a row
    };
    for (const Case& c : cases) {
        Path p(Path::Params{board.get(), &board->layout(), layer.get(), c.a, c.b, &display});
        EXPECT_NEAR(p.x(), c.x, 1e-9) << c.a << "-" << c.b;
        EXPECT_NEAR(p.y(), c.y, 1e-9);
        EXPECT_NEAR(p.rotation(), c.rotation, 1e-5);
        ASSERT_NE(p.sprite(), nullptr);
        EXPECT_EQ(p.sprite()->rotation, p.rotation());
        EXPECT_EQ(p.sprite()->width(), 64);
        EXPECT_EQ(p.sprite()->height(), 16);
    }
}

TEST_F(BoardViewTest, ImagesAreStackedGroovesFirstThenHoleByHole) {
    make("xhourglass10", 1, true);
    const int grooves = static_cast<int>(board->layoutData().uniquePaths.size());
    // The numbers have a group of their own above every hole, so no peg hides one.
    ASSERT_EQ(layer->numChildren(), grooves + 10 * 6 + 1);
    for (int i = 0; i < grooves; ++i) EXPECT_EQ(layer->child(i)->kind(), plat::Kind::Image);
    for (int i = 1; i <= 10; ++i) {
        Hole& h = hole(i);
        // Each hole adds six objects in a row after the grooves: with 14 grooves, hole 3 starts at
        // child 14 + 2 * 6 = 26.
        const int base = grooves + (i - 1) * 6;
        const plat::DisplayObject* order[] = {h.holeImage(), h.shadowImage(), h.pegImage(),
                                              h.glowImage(), h.questionImage(), h.tapArea()};
        for (int k = 0; k < 6; ++k) EXPECT_EQ(layer->child(base + k), order[k]) << "hole " << i << " image " << k;
    }
    const auto* numbers = dynamic_cast<const plat::Group*>(layer->child(grooves + 10 * 6));
    ASSERT_NE(numbers, nullptr);
    ASSERT_EQ(numbers->numChildren(), 10);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(numbers->child(i - 1), hole(i).label()) << "number " << i;
}

TEST_F(BoardViewTest, NumberLabelsOnlyWhenAskedFor) {
    make("xhourglass10", 1, false);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(hole(i).label(), nullptr);
    make("xhourglass10", 1, true);
    plat::Text* label = hole(3).label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "3");
    EXPECT_EQ(label->fontSize(), 20);
    // Solid black on a light outline, to read on the wood and on a peg.
    EXPECT_DOUBLE_EQ(label->alpha, 1);
    EXPECT_EQ(label->fill.r + label->fill.g + label->fill.b, 0);
    EXPECT_GT(label->haloWidth(), 0);
    EXPECT_GT(label->haloColor().r, 0.9);
    EXPECT_DOUBLE_EQ(label->y, hole(3).homey + 56);
    EXPECT_DOUBLE_EQ(label->x, hole(3).homex);
}

TEST_F(BoardViewTest, PegAndShadowFollowTheValueAndEffectsStartHidden) {
    make("xhourglass10", 1);
    EXPECT_FALSE(hole(1).pegImage()->isVisible);
    EXPECT_FALSE(hole(1).shadowImage()->isVisible);
    EXPECT_TRUE(hole(2).pegImage()->isVisible);
    for (int i = 1; i <= 10; ++i) {
        EXPECT_TRUE(hole(i).holeImage()->isVisible);
        EXPECT_FALSE(hole(i).glowImage()->isVisible);
        EXPECT_FALSE(hole(i).questionImage()->isVisible);
        EXPECT_FALSE(hole(i).tapArea()->isVisible);
        // The tap area is not drawn but must still receive touches, so hit testing is a flag apart
        // from visibility.
        EXPECT_TRUE(hole(i).tapArea()->isHitTestable);
    }
    hole(2).revealGlow();
    hole(1).revealQuestion();
    EXPECT_TRUE(hole(2).glowImage()->isVisible);
    EXPECT_TRUE(hole(1).questionImage()->isVisible);
    board->concealHoleEffects();
    EXPECT_FALSE(hole(2).glowImage()->isVisible);
    EXPECT_FALSE(hole(1).questionImage()->isVisible);
}

TEST_F(BoardViewTest, TouchOnATapAreaActsWhenItBegins) {
    make("xhourglass10", 1);
    auto& events = te.engine->events();
    events.injectTouch(plat::TouchPhase::Began, hole(6).homex + 30, hole(6).homey - 40);  // inside 76 x 100
    EXPECT_EQ(board->getCountOfOccupiedPositions(), 8);  // 6-3-1 made on contact
    events.injectTouch(plat::TouchPhase::Ended, hole(6).homex, hole(6).homey);
    // Lifting the finger must not count as a second tap.
    EXPECT_EQ(board->moveHistory().size(), 1u);
}

// The tap area is 76 x 100, centred on the position: probe just inside and
// just outside each edge of position 6 (no other area lies that close).
TEST_F(BoardViewTest, TapAreaIsSeventySixByOneHundredAroundTheCentre) {
    struct Probe {
        double dx, dy;
        bool inside;
    };
    // The edges lie 38 across and 50 up or down from the centre, so 37 and 49 hit while 39 and 51
    // miss. The rows above and below are 100 away, but their areas are shifted sideways and begin
    // 57.735 - 38 = 19.735 from the centre line, which keeps the probes at dx 0 clear of them.
    const Probe probes[] = {
        {-37, 0, true}, {37, 0, true}, {0, -49, true}, {0, 49, true}, {-37, -49, true}, {37, 49, true},
        {-39, 0, false}, {39, 0, false}, {0, -51, false}, {0, 51, false},
    };
    for (const Probe& p : probes) {
        // A touch inside makes the jump 6-3-1, so every probe needs a fresh board with peg 6 in
        // place.
        make("xhourglass10", 1);
        sounds.played.clear();
        te.engine->events().injectTouch(plat::TouchPhase::Began, hole(6).homex + p.dx, hole(6).homey + p.dy);
        EXPECT_EQ(board->moveHistory().size(), p.inside ? 1u : 0u) << p.dx << ", " << p.dy;
        // A touch on another hole would at least sound badmove, so silence shows that an outside
        // probe hit no area at all.
        EXPECT_EQ(sounds.played.empty(), !p.inside) << p.dx << ", " << p.dy;
    }
}

TEST_F(BoardViewTest, InvisibleTapAreaOfAnEmptyHoleStillTakesTheTouch) {
    make("triangle15_12345", 0, false, TapState::ChooseStart);
    // The board is still waiting for its starting hole, so the touch empties position 5 and play
    // moves on to choosing pegs.
    te.engine->events().injectTouch(plat::TouchPhase::Began, hole(5).homex, hole(5).homey);
    EXPECT_EQ(board->value(5), Board::EMPTY);
    EXPECT_EQ(board->tapState(), TapState::ChoosePeg);
}

TEST_F(BoardViewTest, TouchSlidingOntoATapAreaDoesNotCount) {
    make("xhourglass10", 1);
    auto& events = te.engine->events();
    // Starts between positions (off every tap area) and slides onto 6.
    events.injectTouch(plat::TouchPhase::Began, 420, 60);
    events.injectTouch(plat::TouchPhase::Moved, hole(6).homex, hole(6).homey);
    events.injectTouch(plat::TouchPhase::Ended, hole(6).homex, hole(6).homey);
    EXPECT_EQ(board->getCountOfOccupiedPositions(), 9);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(BoardViewTest, PegHopsToItsNewHoleInFiveFrames) {
    make("xhourglass10", 1);
    Hole& dest = hole(1);
    const Hole& origin = hole(6);
    board->handleTap(6);  // 6-3-1
    ASSERT_EQ(dest.travelling(), 5);
    EXPECT_EQ(dest.travelx, origin.spritex);
    EXPECT_EQ(dest.travely, origin.spritey);
    struct Step {
        double share, lift;
    };
    // share is the part of the way still to go after each update, and lift is how far the peg
    // rises above the straight line that its shadow follows. Position 6 is two rows, 200 units,
    // below position 1: at share 0.6 the shadow is 120 below its goal, and the peg, lifted by 20,
    // is 100 below.
    const Step steps[] = {{0.8, 0}, {0.6, 20}, {0.4, 40}, {0.2, 20}, {0, 0}};
    for (const Step& s : steps) {
        board->update();
        const double x = dest.spritex + (origin.spritex - dest.spritex) * s.share;
        const double y = dest.spritey + (origin.spritey - dest.spritey) * s.share;
        EXPECT_NEAR(dest.shadowImage()->x, x, 1e-9);
        EXPECT_NEAR(dest.shadowImage()->y, y, 1e-9);
        EXPECT_NEAR(dest.pegImage()->x, x, 1e-9);
        EXPECT_NEAR(dest.pegImage()->y, y - s.lift, 1e-9) << "share " << s.share;
    }
    EXPECT_EQ(dest.travelling(), 0);
    board->update();  // idle: stays put
    EXPECT_EQ(dest.pegImage()->x, dest.spritex);
    EXPECT_EQ(dest.pegImage()->y, dest.spritey);
}

TEST_F(BoardViewTest, SetValueStopsATravel) {
    make("xhourglass10", 1);
    board->handleTap(6);
    board->update();
    board->update();
    // After two updates the peg is in mid-air; setting the value ends the hop and puts it at rest
    // in its hole at once, even though the value is unchanged.
    hole(1).setValue(Board::OCCUPIED);
    EXPECT_EQ(hole(1).travelling(), 0);
    EXPECT_EQ(hole(1).pegImage()->x, hole(1).spritex);
    EXPECT_EQ(hole(1).pegImage()->y, hole(1).spritey);
}

TEST_F(BoardViewTest, DestroyRemovesEveryObjectAndListener) {
    // Counted after the fixture made the layer, so the layer is part of the number to return to.
    const int before = display.liveObjects();
    make("xhourglass10", 1, true);
    EXPECT_GT(display.liveObjects(), before);
    // The board gives up its holes and grooves while the views object still exists; that object is
    // then released too, before the count.
    board->destroy();
    views.reset();
    EXPECT_EQ(display.liveObjects(), before);
    EXPECT_EQ(layer->numChildren(), 0);
    // A touch where a hole was reaches nothing now.
    te.engine->events().injectTouch(plat::TouchPhase::Began, 64, 64);
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(BoardViewTest, RendersRealPixels) {
    make("triangle15_12345", 1);
    display.render();
    // The default board's position 3 holds a peg: its head is drawn red.
    const plat::ContentMetrics& m = display.metrics();
    // Dividing by the scale turns content units into the pixels that readPixel expects.
    const double px = hole(3).spritex / m.xScale, py = (hole(3).spritey + 8) / m.yScale;
    const plat::Color c = display.readPixel(static_cast<int>(px), static_cast<int>(py));
    // Red has to lead by a clear margin instead of matching an exact colour, so shading on the peg
    // does not matter.
    EXPECT_GT(c.r, c.g + 0.2f);
    EXPECT_GT(c.r, c.b + 0.2f);
}
