// The pixel-precise overlap of two display objects.
#include <gtest/gtest.h>

#include "game/play/hit_test.h"
#include "runtime/stage.h"

namespace {

// One layer with a solid, opaque fill, so each pixel inside the path counts as drawn and the
// expected overlaps can be worked out from the coordinates alone.
std::shared_ptr<rt::Shape> filled(rt::Path p) {
    auto s = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    l.path = std::move(p);
    l.filled = true;
    l.fill = rt::Paint::solid(0xFF336699);
    s->layers.push_back(l);
    return std::make_shared<rt::Shape>(s);
}

// Draws only the line and leaves the inside unfilled, which gives a shape whose box is much larger
// than its pixels.
std::shared_ptr<rt::Shape> stroked(rt::Path p, double width) {
    auto s = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    l.path = std::move(p);
    l.stroked = true;
    l.stroke = rt::Paint::solid(0xFF000000);
    l.strokeStyle.width = width;
    s->layers.push_back(l);
    return std::make_shared<rt::Shape>(s);
}

class PixelHit : public ::testing::Test {
protected:
    rt::SymbolLibrary lib;
    // Declared after lib because members are initialised in order of declaration and the stage is
    // built from the library.
    rt::Stage stage{lib};
    std::shared_ptr<rt::DisplayObject> doc = std::make_shared<rt::DisplayObject>();
    void SetUp() override { stage.setDocument(doc); }
    template <typename T>
    T* put(std::shared_ptr<T> o, double x = 0, double y = 0) {
        // Puts the object on the stage's document, whose child list keeps it alive. The raw
        // pointer returned stays good while the object remains there.
        o->setPosition(x, y);
        doc->addChild(o);
        return o.get();
    }
};

using game::HitTest;

TEST_F(PixelHit, ApartOrTouchingAlongAnEdgeDoNotOverlap) {
    auto* a = put(filled(rt::Path().rect(0, 0, 10, 10)), 0, 0);
    // The boxes meet at x = 10 and share no area, so there is nothing to compare pixel by pixel.
    auto* b = put(filled(rt::Path().rect(0, 0, 10, 10)), 10, 0);
    EXPECT_FALSE(HitTest::complexHitTestObject(*a, *b));
    b->setPosition(0, 10);
    EXPECT_FALSE(HitTest::complexHitTestObject(*a, *b));
    b->setPosition(40, 40);
    EXPECT_TRUE(HitTest::intersectionRectangle(*a, *b).isEmpty());
    b->setPosition(5, 5);
    EXPECT_TRUE(HitTest::complexHitTestObject(*a, *b));
    EXPECT_EQ(HitTest::complexIntersectionRectangle(*a, *b), (rt::Rect{5, 5, 5, 5}));
}

TEST_F(PixelHit, AnIntersectionUnderOnePixelIsNoOverlap) {
    auto* a = put(filled(rt::Path().rect(0, 0, 10, 10)));
    // The shared strip is 0.5 wide and 10 high: it has an area, but less than one whole pixel
    // across.
    auto* b = put(filled(rt::Path().rect(0, 0, 10, 10)), 9.5, 0);
    EXPECT_FALSE(HitTest::complexHitTestObject(*a, *b));
    EXPECT_TRUE(HitTest::complexIntersectionRectangle(*a, *b).isEmpty());
}

TEST_F(PixelHit, OverlappingBoxesWhoseDrawingsDoNotMeet) {
    // A diagonal stroke across a 40 x 40 square, and a short one in its lower-right corner.
    auto* c = put(stroked(rt::Path().moveTo(0, 40).lineTo(40, 0), 2));
    auto* d = put(stroked(rt::Path().moveTo(0, 0).lineTo(10, 10), 1));
    // The long stroke follows x + y = 40, while the short one now runs from (26, 26) to (36, 36),
    // where the sum starts at 52. At (15, 15) it runs to (25, 25) instead and crosses the long
    // stroke at (20, 20).
    d->setPosition(26, 26);
    EXPECT_TRUE(c->hitTestObject(*d)) << "their boxes overlap";
    EXPECT_FALSE(HitTest::complexHitTestObject(*c, *d)) << "their pixels do not";
    d->setPosition(15, 15);
    EXPECT_TRUE(HitTest::complexHitTestObject(*c, *d)) << "crossing strokes share pixels";
}

TEST_F(PixelHit, OneSharedPixelGivesAOnePixelRectangleThere) {
    auto* a = put(filled(rt::Path().rect(0, 0, 10, 10)));
    auto* b = put(filled(rt::Path().rect(0, 0, 10, 10)), 9, 9);
    rt::Rect r = HitTest::complexIntersectionRectangle(*a, *b);
    EXPECT_EQ(r, (rt::Rect{9, 9, 1, 1}));
}

TEST_F(PixelHit, AccuracyTwoTestsFinerAndAnswersInRootCoordinates) {
    auto* a = put(filled(rt::Path().rect(0, 0, 10, 10)));
    auto* b = put(filled(rt::Path().rect(0, 0, 10, 10)), 9.5, 9.5);
    EXPECT_FALSE(HitTest::complexHitTestObject(*a, *b, 1)) << "half a pixel at accuracy 1";
    // At accuracy 2 the half-unit overlap is drawn twice as large and fills one whole pixel. The
    // result is scaled back, so it reads 0.5 and not 1.
    rt::Rect r = HitTest::complexIntersectionRectangle(*a, *b, 2);
    EXPECT_EQ(r, (rt::Rect{9.5, 9.5, 0.5, 0.5}));
    // The matrix only scales: b's origin lies exactly on the rectangle's corner, so no shift is
    // left.
    EXPECT_EQ(HitTest::getDrawMatrix(*b, {9.5, 9.5, 0.5, 0.5}, 2), (rt::Matrix{2, 0, 0, 2, 0, 0}));
}

TEST_F(PixelHit, AccuracyZeroOrBelowIsAnError) {
    auto* a = put(filled(rt::Path().rect(0, 0, 10, 10)));
    auto* b = put(filled(rt::Path().rect(0, 0, 10, 10)), 5, 5);
    for (double acc : {0.0, -1.0}) {
        try {
            HitTest::complexHitTestObject(*a, *b, acc);
            // Records the failure without leaving the loop, so the second value is still tried.
            ADD_FAILURE() << "no error at accuracy " << acc;
        } catch (const game::HitTestError& e) {
            EXPECT_EQ(e.code(), 5001);
            // The text is compared letter for letter, including the spelling of its last word.
            EXPECT_STREQ(e.what(), "ArgumentError: Error #5001: Invalid value for accurracy");
        }
    }
}

TEST_F(PixelHit, ObjectsOffTheStageNeverOverlap) {
    // Never added to the document, so this local pointer is what keeps it alive. Its box equals
    // a's exactly, which leaves its absence from the stage as the only reason for finding no
    // overlap.
    auto loose = filled(rt::Path().rect(0, 0, 10, 10));
    auto* a = put(filled(rt::Path().rect(0, 0, 10, 10)));
    EXPECT_TRUE(HitTest::intersectionRectangle(*a, *loose).isEmpty());
    EXPECT_FALSE(HitTest::complexHitTestObject(*a, *loose));
}

}  // namespace
