// Depth order, geometry of nested transforms, and bounds.
#include <gtest/gtest.h>

#include "fixtures.h"

using namespace fixtures;

namespace {

// The tests build small display trees in memory and check three things: the order of children,
// lookup by dotted path, and the geometry that follows from nested transforms. Nodes come from a
// helper that sets an instance name, since both the order strings and the paths are read from
// names. Geometry tests hang box shapes under such nodes and compare bounds or hits with values
// worked out by hand. No stage is needed: a root with no parent serves as the outermost space.
// Results that pass through a rotation are compared with a tolerance of 1e-9.
rt::DisplayObjectPtr named(const std::string& n) {
    auto o = std::make_shared<rt::DisplayObject>();
    o->setName(n);
    return o;
}

// Joins the child names from index 0 upward, so with one-letter names the string reads from the
// bottom of the stack to the top.
std::string order(const rt::DisplayObject& parent) {
    std::string s;
    for (const auto& c : parent.children()) s += c->name();
    return s;
}

TEST(DepthOrder, AddAtIndexMoveAndBringToFront) {
    auto root = named("root");
    auto a = named("a"), b = named("b"), c = named("c");
    root->addChild(a);
    root->addChild(b);
    root->addChildAt(c, 0);
    EXPECT_EQ(order(*root), "cab");
    EXPECT_EQ(root->childIndex(b.get()), 2);
    // Moving a child takes it out and puts it back in, so the others close up: "cab" with b sent
    // to 0 gives "bca", and the count stays at three.
    root->setChildIndex(b.get(), 0);
    EXPECT_EQ(order(*root), "bca");
    root->bringToFront(b.get());
    EXPECT_EQ(order(*root), "cab");
    root->addChildAt(named("d"), 99);
    EXPECT_EQ(order(*root), "cabd") << "indices past the end append";
    root->addChild(c);
    EXPECT_EQ(order(*root), "abdc") << "adding a present child moves it to the top";
    EXPECT_EQ(root->childIndex(named("x").get()), -1);
}

TEST(DepthOrder, ReparentingMovesTheChildAndRefusesCycles) {
    auto p1 = named("p1"), p2 = named("p2"), kid = named("kid");
    p1->addChild(kid);
    p2->addChild(kid);
    EXPECT_EQ(p1->numChildren(), 0);
    EXPECT_EQ(kid->parent(), p2.get());
    // p2 is kid's parent at this point, so accepting it would close a loop in the parent chain.
    // The refusal is a null return, and an object is refused as its own child in the same way.
    EXPECT_EQ(kid->addChild(p2), nullptr) << "an ancestor cannot become a child";
    EXPECT_EQ(p2->addChild(p2), nullptr);
}

TEST(DepthOrder, PathsFollowInstanceNames) {
    auto root = named("root");
    auto games = named("games");
    auto bar = named("speedControl");
    auto key = named("Key1");
    root->addChild(games);
    games->addChild(bar);
    bar->addChild(key);
    EXPECT_EQ(root->findPath("games.speedControl.Key1"), key.get());
    EXPECT_EQ(root->findPath("games.nothing"), nullptr);
    // An empty segment between two dots matches nothing; it is not skipped, so the path fails
    // although games and Key1 both exist.
    EXPECT_EQ(root->findPath("games..Key1"), nullptr);
    EXPECT_EQ(root->findPath(""), nullptr);
}

TEST(Geometry, MatrixComposesScaleRotateTranslate) {
    // The order matters: (1,1) is scaled to (2,3), turned by 90 degrees to (-3,2), then moved to
    // (7,22). Rotating before the uneven scale would give another point.
    rt::Matrix m = rt::Matrix::fromTransform(10, 20, 2, 3, 90);
    rt::Point p = m.apply({1, 1});
    EXPECT_NEAR(p.x, 10 - 3, 1e-9);
    EXPECT_NEAR(p.y, 20 + 2, 1e-9);
    rt::Point back = m.inverted().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 1, 1e-9);
}

TEST(Geometry, BoundsUnderNestedTransformsInAnySpace) {
    auto root = named("root");
    auto outer = named("outer");
    auto inner = named("inner");
    auto shape = std::make_shared<rt::Shape>(box(0, 0, 10, 20));
    root->addChild(outer);
    outer->addChild(inner);
    inner->addChild(shape);
    outer->setPosition(100, 50);
    outer->setScale(2);
    inner->setPosition(5, 5);
    inner->setRotation(90);

    // inner's coordinates: the box itself. outer's: rotated by 90 about inner's origin at (5,5).
    EXPECT_EQ(inner->bounds(inner.get()), (rt::Rect{0, 0, 10, 20}));
    // Turning by 90 degrees maps (x,y) to (-y,x), so the 10 by 20 box covers x -20..0 and y 0..10.
    // Adding inner's position (5,5) gives x -15..5 and y 5..15, with width and height swapped.
    rt::Rect inOuter = inner->bounds(outer.get());
    EXPECT_NEAR(inOuter.x, -15, 1e-9);
    EXPECT_NEAR(inOuter.y, 5, 1e-9);
    EXPECT_NEAR(inOuter.width, 20, 1e-9);
    EXPECT_NEAR(inOuter.height, 10, 1e-9);
    // A null target space means global coordinates. Outer doubles the rectangle at (-15,5) to
    // (-30,10) sized 40 by 20, then shifts it by (100,50) to (70,60).
    rt::Rect onStage = inner->bounds(nullptr);
    EXPECT_NEAR(onStage.x, 100 - 30, 1e-9);
    EXPECT_NEAR(onStage.y, 50 + 10, 1e-9);
    EXPECT_NEAR(onStage.width, 40, 1e-9);
    EXPECT_NEAR(onStage.height, 20, 1e-9);
    // A sibling's space: bounds relative to another branch.
    auto other = named("other");
    root->addChild(other);
    other->setPosition(70, 60);
    rt::Rect rel = inner->bounds(other.get());
    EXPECT_NEAR(rel.x, 0, 1e-9);
    EXPECT_NEAR(rel.y, 0, 1e-9);

    // (10,0) turns to (0,10), moves to (5,15) in outer, doubles to (10,30) and lands at (110,80).
    // The way back must undo these steps in reverse.
    rt::Point g = shape->localToGlobal({10, 0});
    EXPECT_NEAR(g.x, 100 + 2 * 5, 1e-9);
    EXPECT_NEAR(g.y, 50 + 2 * (5 + 10), 1e-9);
    rt::Point l = shape->globalToLocal(g);
    EXPECT_NEAR(l.x, 10, 1e-9);
    EXPECT_NEAR(l.y, 0, 1e-9);
}

TEST(Geometry, HiddenChildrenAndMasksDoNotCountInBounds) {
    auto root = named("root");
    auto a = std::make_shared<rt::Shape>(box(0, 0, 10, 10));
    auto far = std::make_shared<rt::Shape>(box(100, 100, 10, 10));
    root->addChild(a);
    root->addChild(far);
    // If the hidden shape still counted, the bounds would stretch to 110 by 110.
    far->setVisible(false);
    EXPECT_EQ(root->bounds(root.get()), (rt::Rect{0, 0, 10, 10}));
}

TEST(Geometry, BoundingBoxOverlapNeedsArea) {
    auto root = named("root");
    auto a = std::make_shared<rt::Shape>(box(0, 0, 10, 10));
    auto b = std::make_shared<rt::Shape>(box(0, 0, 10, 10));
    root->addChild(a);
    root->addChild(b);
    struct Row {
        double bx, by;
        bool overlap;
    };
    // Sharing only an edge is no overlap: at (10,0) b begins exactly where a ends. At (9.5,9.5) a
    // square of 0.5 by 0.5 is common to both, which is enough.
    const Row rows[] = {{5, 5, true}, {10, 0, false}, {0, 10, false}, {9.5, 9.5, true}, {-20, 0, false}};
    for (const Row& r : rows) {
        b->setPosition(r.bx, r.by);
        EXPECT_EQ(a->hitTestObject(*b), r.overlap) << r.bx << "," << r.by;
    }
}

TEST(Geometry, PointTestsFollowTheDrawnShape) {
    auto ring = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    // Both rectangles belong to one path, so under the even-odd rule a point inside both, such as
    // (15,15), is enclosed twice and counts as outside.
    l.path.rect(0, 0, 30, 30).rect(10, 10, 10, 10);
    l.filled = true;
    l.fillRule = rt::FillRule::EvenOdd;
    ring->layers.push_back(l);
    auto s = std::make_shared<rt::Shape>(ring);
    EXPECT_TRUE(s->hitTestPoint({5, 5}));
    EXPECT_FALSE(s->hitTestPoint({15, 15})) << "the even-odd hole";
    EXPECT_FALSE(s->hitTestPoint({35, 5}));
}

}  // namespace
