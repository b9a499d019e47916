// The display tree without a renderer: transforms, bounds, anchors, ordering,
// removal and hit tests.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Display.h"
#include "platform/DisplayObject.h"

using namespace plat;

namespace {

template <class T>
std::shared_ptr<T> addTo(Group& parent, std::shared_ptr<T> obj) {
    parent.adopt(obj);
    return obj;
}

std::shared_ptr<Rect> rect(Group& parent, double x, double y, double w, double h) {
    auto r = std::make_shared<Rect>();
    r->x = x;
    r->y = y;
    r->w = w;
    r->h = h;
    parent.adopt(r);
    return r;
}

void expectBounds(const Bounds& b, double x0, double y0, double x1, double y1) {
    EXPECT_NEAR(b.xMin, x0, 1e-9);
    EXPECT_NEAR(b.yMin, y0, 1e-9);
    EXPECT_NEAR(b.xMax, x1, 1e-9);
    EXPECT_NEAR(b.yMax, y1, 1e-9);
}

}  // namespace

struct BoundsCase {
    const char* what;
    double gx, gy, gxs, gys, grot;  // the group
    double x, y, w, h, ax, ay, rot, xs, ys;  // the rect inside it
    Bounds expected;
};

TEST(DisplayObject, ContentBoundsFollowTheWholeTransform) {
    const BoundsCase cases[] = {
        {"centred anchor", 0, 0, 1, 1, 0, 10, 20, 100, 50, .5, .5, 0, 1, 1, {-40, -5, 60, 45}},
        {"top-left anchor", 0, 0, 1, 1, 0, 10, 20, 100, 50, 0, 0, 0, 1, 1, {10, 20, 110, 70}},
        {"bottom-right anchor", 0, 0, 1, 1, 0, 10, 20, 100, 50, 1, 1, 0, 1, 1, {-90, -30, 10, 20}},
        {"rotated a quarter turn", 0, 0, 1, 1, 0, 0, 0, 100, 50, .5, .5, 90, 1, 1, {-25, -50, 25, 50}},
        {"own scale", 0, 0, 1, 1, 0, 0, 0, 10, 10, .5, .5, 0, 3, -2, {-15, -10, 15, 10}},
        {"scaled group", 100, 100, 2, 2, 0, 5, 0, 10, 10, .5, .5, 0, 1, 1, {100, 90, 120, 110}},
        // (0..20 x 0..10) turned clockwise lies at x -10..0, y 0..20; moved by
        // (10, 0); the group mirrors x by -2 around 200 and moves y by 100.
        {"rotated in mirrored scaled group", 200, 100, -2, 1, 0, 10, 0, 20, 10, 0, 0, 90, 1, 1, {180, 100, 200, 120}},
        {"rotated group", 50, 50, 1, 1, 90, 10, 0, 4, 2, .5, .5, 0, 1, 1, {49, 58, 51, 62}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Group root;
        auto g = addTo(root, std::make_shared<Group>());
        g->x = c.gx;
        g->y = c.gy;
        g->xScale = c.gxs;
        g->yScale = c.gys;
        g->rotation = c.grot;
        auto r = rect(*g, c.x, c.y, c.w, c.h);
        r->anchorX = c.ax;
        r->anchorY = c.ay;
        r->rotation = c.rot;
        r->xScale = c.xs;
        r->yScale = c.ys;
        expectBounds(r->contentBounds(), c.expected.xMin, c.expected.yMin, c.expected.xMax, c.expected.yMax);
        // The group's own bounds are its only child's.
        expectBounds(g->contentBounds(), c.expected.xMin, c.expected.yMin, c.expected.xMax, c.expected.yMax);

        // A point maps to content and back.
        double cx, cy, lx, ly;
        r->localToContent(3, -2, cx, cy);
        r->contentToLocal(cx, cy, lx, ly);
        EXPECT_NEAR(lx, 3, 1e-9);
        EXPECT_NEAR(ly, -2, 1e-9);
    }
}

TEST(DisplayObject, GroupsPlaceChildrenByOriginOrByTheirBounds) {
    Group root;
    auto g = addTo(root, std::make_shared<Group>());
    g->x = 100;
    g->y = 100;
    rect(*g, 0, 0, 20, 20);   // -10..10
    rect(*g, 50, 0, 20, 20);  // 40..60
    EXPECT_DOUBLE_EQ(g->width(), 70);
    EXPECT_DOUBLE_EQ(g->height(), 20);

    // Children relative to the origin: the anchor has no effect.
    g->anchorX = 0;
    expectBounds(g->contentBounds(), 90, 90, 160, 110);

    // Positioned by the children's bounds.
    g->anchorChildren = true;
    g->anchorX = 0.5;
    expectBounds(g->contentBounds(), 65, 90, 135, 110);
    g->anchorX = 1;
    g->anchorY = 0;
    expectBounds(g->contentBounds(), 30, 100, 100, 120);
    // A child's own bounds follow the shifted group.
    expectBounds(g->child(1)->contentBounds(), 80, 100, 100, 120);

    // An empty group is the point at its origin.
    auto empty = addTo(root, std::make_shared<Group>());
    empty->x = 7;
    empty->y = 9;
    expectBounds(empty->contentBounds(), 7, 9, 7, 9);
}

TEST(DisplayObject, InsertOrdersAndReparents) {
    Group a, b;
    auto r1 = rect(a, 0, 0, 1, 1), r2 = rect(a, 0, 0, 1, 1), r3 = rect(a, 0, 0, 1, 1);
    r1->toFront();
    EXPECT_EQ(a.child(2), r1.get());
    r1->toBack();
    EXPECT_EQ(a.child(0), r1.get());

    b.insert(r2->ref());  // moves from a to b
    EXPECT_EQ(a.numChildren(), 2);
    EXPECT_EQ(r2->parent(), &b);

    a.insert(0, r2->ref());
    EXPECT_EQ(a.child(0), r2.get());
    a.insert(99, r2->ref());  // past the end: on top
    EXPECT_EQ(a.child(2), r2.get());
    a.insert(1, r2->ref());  // within the same group
    EXPECT_EQ(a.child(1), r2.get());
    EXPECT_EQ(a.numChildren(), 3);
    EXPECT_EQ(a.child(3), nullptr);
    EXPECT_EQ(a.child(-1), nullptr);

    // A group never ends up inside itself.
    auto outer = addTo(a, std::make_shared<Group>());
    auto inner = addTo(*outer, std::make_shared<Group>());
    inner->insert(outer->ref());
    EXPECT_EQ(outer->parent(), &a);
    outer->insert(outer->ref());
    EXPECT_EQ(outer->parent(), &a);
}

namespace {
std::vector<DisplayObject*>& removed() {
    static std::vector<DisplayObject*> list;
    return list;
}
void recordRemoval(DisplayObject* o) {
    removed().push_back(o);
    // The object is still attached while the hook runs.
    EXPECT_TRUE(o->parent() != nullptr || o->kind() == Kind::Group);
}
}  // namespace

TEST(DisplayObject, RemoveSelfCallsTheHookForTheSubtreeAndEmptiesRefs) {
    int before = DisplayObject::liveCount();
    Group stage;
    stage.markAsRoot();
    auto g = addTo(stage, std::make_shared<Group>());
    auto inner = addTo(*g, std::make_shared<Group>());
    Ref<Rect> r1 = rect(*g, 0, 0, 1, 1);
    Ref<Rect> r2 = rect(*inner, 0, 0, 1, 1);
    Ref<Group> gref = g, innerRef = inner;
    Ref<Rect> other = rect(stage, 0, 0, 1, 1);
    std::vector<DisplayObject*> expected = {g.get(), inner.get(), r1.get(), r2.get()};
    EXPECT_TRUE(r2->isOnStage());
    g.reset();
    inner.reset();

    removed().clear();
    setRemovalHook(&recordRemoval);
    gref->removeSelf();
    setRemovalHook(nullptr);

    EXPECT_EQ(removed().size(), 4u);
    for (DisplayObject* o : expected) EXPECT_NE(std::find(removed().begin(), removed().end(), o), removed().end());
    EXPECT_FALSE(gref);
    EXPECT_FALSE(innerRef);
    EXPECT_FALSE(r1);
    EXPECT_FALSE(r2);
    EXPECT_TRUE(other);
    EXPECT_EQ(stage.numChildren(), 1);

    stage.removeSelf();  // the stage itself stays, and so does what it holds
    EXPECT_TRUE(other);
    stage.removeAll();
    EXPECT_FALSE(other);
    EXPECT_EQ(DisplayObject::liveCount(), before + 1);  // the stage itself
}

TEST(DisplayObject, RemovedObjectHeldElsewhereForgetsItsParent) {
    std::shared_ptr<Rect> kept;
    {
        auto g = std::make_shared<Group>();
        kept = rect(*g, 0, 0, 1, 1);
        EXPECT_EQ(kept->parent(), g.get());
    }
    EXPECT_EQ(kept->parent(), nullptr);
    EXPECT_FALSE(kept->isOnStage());
    kept->removeSelf();  // detached already: harmless
}

TEST(DisplayObject, HitTestUsesTheOwnShapeAndContainerClips) {
    Group stage;
    auto r = rect(stage, 100, 100, 40, 20);
    EXPECT_TRUE(r->hitTest(100, 100));
    EXPECT_TRUE(r->hitTest(120, 110));  // edges count
    EXPECT_FALSE(r->hitTest(121, 100));
    r->rotation = 90;  // now 20 wide, 40 high
    EXPECT_TRUE(r->hitTest(100, 119));
    EXPECT_FALSE(r->hitTest(115, 100));
    r->xScale = 0;  // collapsed: hits nothing
    EXPECT_FALSE(r->hitTest(100, 100));

    auto c = std::make_shared<Circle>();
    c->x = 200;
    c->y = 200;
    c->radius = 10;
    stage.adopt(c);
    EXPECT_TRUE(c->hitTest(207, 207));
    EXPECT_FALSE(c->hitTest(209, 209));  // inside the square, outside the circle
    c->anchorX = 0;                      // the circle's left edge at x
    EXPECT_TRUE(c->hitTest(219, 200));
    EXPECT_FALSE(c->hitTest(195, 200));

    auto box = std::make_shared<Container>();
    box->x = 300;
    box->y = 300;
    box->w = 20;
    box->h = 20;
    stage.adopt(box);
    auto big = rect(*box, 0, 0, 100, 100);
    EXPECT_TRUE(box->hitTest(305, 305));
    EXPECT_TRUE(big->hitTest(305, 305));
    EXPECT_FALSE(big->hitTest(340, 300));  // on the rect, clipped away
    expectBounds(box->contentBounds(), 290, 290, 310, 310);

    // A group is hit through its visible or hit-testable children.
    auto g = std::make_shared<Group>();
    stage.adopt(g);
    auto tap = rect(*g, 50, 50, 10, 10);
    EXPECT_TRUE(g->hitTest(50, 50));
    tap->isVisible = false;
    EXPECT_FALSE(g->hitTest(50, 50));
    tap->isHitTestable = true;
    EXPECT_TRUE(g->hitTest(50, 50));
}

TEST(Sprite, StepsThroughItsSequences) {
    auto sheet = std::make_shared<ImageSheet>();
    for (int i = 0; i < 6; ++i) sheet->frames.push_back({i * 10, 0, 10, 12});
    Sprite s;
    s.sheet = sheet;
    SpriteSequence perTick{"tick", 1, 3, {}, 0, 0};
    SpriteSequence timed{"timed", 2, 4, {}, 400, 0};      // 100 ms a frame
    SpriteSequence once{"once", 1, 1, {6, 4}, 0, 1};      // explicit frames, one pass
    s.sequences = {perTick, timed, once};
    s.setSequence("tick");
    s.play();
    const double tick = 1000.0 / 30.0;
    int seen[5];
    for (int& f : seen) {
        s.advance(tick);
        f = s.frame();
    }
    EXPECT_EQ(std::vector<int>(seen, seen + 5), (std::vector<int>{2, 3, 1, 2, 3}));

    s.setSequence("timed");
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.srcX, 10);  // sheet frame 2
    s.play();
    s.advance(99);
    EXPECT_EQ(s.frame(), 1);
    s.advance(1);
    EXPECT_EQ(s.frame(), 2);
    s.advance(250);
    EXPECT_EQ(s.frame(), 4);
    EXPECT_EQ(s.srcX, 40);

    s.setSequence("once");
    EXPECT_EQ(s.srcX, 50);
    s.play();
    s.advance(tick);
    EXPECT_EQ(s.srcX, 30);
    s.advance(tick);  // the one pass is over: stays on the last frame
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.frame(), 2);
    s.play();  // starts over
    EXPECT_EQ(s.frame(), 1);

    s.setSequence("nonsense");
    EXPECT_EQ(s.sequence(), "once");
    s.setFrame(3);  // out of range
    EXPECT_EQ(s.frame(), 1);
    s.setFrame(2);
    EXPECT_EQ(s.srcX, 30);
    s.pause();
    s.advance(1e6);
    EXPECT_EQ(s.frame(), 2);
}

TEST(Text, OnlyAChangedStringMarksTheRasterDirty) {
    Text t;
    t.setText("ABC");
    t.setRaster(nullptr, 10, 5);
    t.setText("ABC");
    EXPECT_FALSE(t.dirty());
    t.setFontSize(16);  // the same size
    EXPECT_FALSE(t.dirty());
    t.setText("ABD");
    EXPECT_TRUE(t.dirty());

    // The outline's colour is in the raster, its alpha is not.
    t.setHalo({0, 0, 0, 1}, 2);
    t.setRaster(nullptr, 10, 5);
    t.setHalo({0, 0, 0, 0.5f}, 2);
    EXPECT_FALSE(t.dirty());
    t.setHalo({1, 0, 0, 0.5f}, 2);
    EXPECT_TRUE(t.dirty());
}
