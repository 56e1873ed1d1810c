// Fills, strokes, transforms, gradients, clips and alpha of the Cairo canvas.
#include <cmath>
#include <memory>

#include "canvas_fixture.h"

namespace cairo_test {
namespace {

// Exercises one canvas feature at a time and samples device pixels on both sides of each expected
// edge. Transform, clip and alpha are set before the drawing they should affect, since they act on
// later calls only. Gradients and stroke caps are driven by tables: a case struct carries the
// input and the expected result into a TEST_P body. The canvas is taken to be white at the start,
// so a case that draws again over the same spot clears it first.
TEST_F(CanvasTest, FilledRectCoversItsAreaOnly) {
    fillRect(20, 30, 40, 20, kRed);
    EXPECT_TRUE(near(at(40, 40), kRed, 0));
    EXPECT_TRUE(near(at(20, 30), kRed, 0));  // first pixel inside
    EXPECT_TRUE(near(at(19, 40), kWhite, 0));
    EXPECT_TRUE(near(at(60, 40), kWhite, 0));  // right edge is exclusive
    EXPECT_TRUE(near(at(40, 50), kWhite, 0));
}

TEST_F(CanvasTest, TransformIsAbsoluteNotAccumulated) {
    // The right-hand matrix acts first: (10,10) scales to (20,20) and then moves to (70,30). In
    // the other order the shift would be doubled too.
    canvas.setTransform(rt::Matrix::translation(50, 10) * rt::Matrix::scaling(2, 2));
    fillRect(0, 0, 10, 10, kRed);  // device 50..70 x 10..30
    canvas.setTransform(rt::Matrix::translation(0, 60));
    fillRect(0, 0, 10, 10, kBlue);  // device 0..10 x 60..70, not shifted again
    EXPECT_TRUE(near(at(65, 25), kRed, 0));
    EXPECT_TRUE(near(at(45, 25), kWhite, 0));
    EXPECT_TRUE(near(at(71, 25), kWhite, 0));
    EXPECT_TRUE(near(at(5, 65), kBlue, 0));
    // Had the shift of 60 been added to the first transform, the blue square would cover 50..70 x
    // 70..90, which includes this point.
    EXPECT_TRUE(near(at(55, 75), kWhite, 0));
}

TEST_F(CanvasTest, RotationTurnsAboutTheOrigin) {
    // A 90 degree turn maps +x to +y.
    canvas.setTransform(rt::Matrix::translation(50, 50) * rt::Matrix::rotation(3.14159265358979 / 2));
    // The bar runs along +x from the origin. After the turn it covers device 45..55 x 50..90,
    // while (80,50) is where it would lie unturned.
    fillRect(0, -5, 40, 10, kRed);
    EXPECT_TRUE(near(at(50, 80), kRed, 0));
    EXPECT_TRUE(near(at(80, 50), kWhite, 0));
}

struct GradientCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and hold only
    // letters, digits and underscores.
    const char* name;
    rt::Gradient gradient;
    rt::Argb atLeft, atMiddle, atRight;
};

// Red sits at x1 and blue at x2 in the gradient's own space; m then carries that space onto the
// path's.
rt::Gradient linear(double x1, double x2, rt::Matrix m = {}) {
    rt::Gradient g;
    g.kind = rt::GradientKind::Linear;
    g.x1 = x1;
    g.x2 = x2;
    g.transform = m;
    g.stops = {{0, kRed}, {1, kBlue}};
    return g;
}

class GradientTest : public CanvasTest, public ::testing::WithParamInterface<GradientCase> {};

TEST_P(GradientTest, EndsAndMiddle) {
    const auto& c = GetParam();
    canvas.fillPath(rt::Path().rect(0, 0, 100, 100), rt::Paint::linear(std::make_shared<rt::Gradient>(c.gradient)),
                    rt::FillRule::NonZero);
    // The ramp covers 10..90 on the canvas, so x=2 and x=97 lie outside it and show that the end
    // colours hold there. The middle pixel's centre, 50.5, is 40.5/80 or 51% along, hence the
    // wider tolerance.
    EXPECT_TRUE(near(at(2, 50), c.atLeft, 4)) << "left";
    EXPECT_TRUE(near(at(50, 50), c.atMiddle, 6)) << "middle";
    EXPECT_TRUE(near(at(97, 50), c.atRight, 4)) << "right";
}

// Each case ends up on the same stretch of the canvas. The unit ramp goes 0 * 80 + 10 = 10 to 1 *
// 80 + 10 = 90; the mirror sends x to 100 - x, so red moves from 10 to 90 and the ends swap.
INSTANTIATE_TEST_SUITE_P(
    Paints, GradientTest,
    ::testing::Values(GradientCase{"plain", linear(10, 90), kRed, 0xFF800080, kBlue},
                      // The same ramp given in a unit space and placed by the gradient's transform.
                      GradientCase{"transformed",
                                   linear(0, 1, rt::Matrix::translation(10, 0) * rt::Matrix::scaling(80, 1)), kRed,
                                   0xFF800080, kBlue},
                      // Reversed by a mirroring transform.
                      GradientCase{"mirrored",
                                   linear(10, 90, rt::Matrix::translation(100, 0) * rt::Matrix::scaling(-1, 1)), kBlue,
                                   0xFF800080, kRed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, RadialGradientRunsFromCentreToRadius) {
    auto g = std::make_shared<rt::Gradient>();
    g->kind = rt::GradientKind::Radial;
    // Both points coincide, which puts the start of the ramp at the circle's centre.
    g->x1 = g->x2 = 50;
    g->y1 = g->y2 = 50;
    g->r = 40;
    g->stops = {{0, kRed}, {1, kBlue}};
    // Paint::linear carries a radial gradient as well; the kind stored in the gradient decides how
    // it is drawn.
    canvas.fillPath(rt::Path().rect(0, 0, 100, 100), rt::Paint::linear(g), rt::FillRule::NonZero);
    // The pixel's centre is 0.7 away from (50,50), about 2% of the radius or 4 to 5 colour levels,
    // so an exact red cannot be expected.
    EXPECT_TRUE(near(at(50, 50), kRed, 8));
    EXPECT_TRUE(near(at(50, 95), kBlue, 2));  // beyond the radius the last stop holds
    EXPECT_TRUE(near(at(70, 50), 0xFF800080, 8));
}

TEST_F(CanvasTest, GradientWithoutStopsDrawsNothing) {
    auto g = std::make_shared<rt::Gradient>();
    canvas.fillPath(rt::Path().rect(0, 0, 100, 100), rt::Paint::linear(g), rt::FillRule::NonZero);
    // No fallback colour is allowed: the whole canvas has to stay white.
    EXPECT_FALSE(inkIn(0, 0, 100, 100));
}

TEST_F(CanvasTest, ClipLimitsDrawingUntilRestore) {
    canvas.save();
    canvas.clipPath(rt::Path().rect(0, 0, 50, 100), rt::FillRule::NonZero);
    fillRect(0, 0, 100, 50, kRed);
    canvas.restore();
    fillRect(0, 50, 100, 50, kBlue);
    EXPECT_TRUE(near(at(25, 25), kRed, 0));
    EXPECT_TRUE(near(at(75, 25), kWhite, 0));
    EXPECT_TRUE(near(at(75, 75), kBlue, 0));  // the clip ended with restore
}

TEST_F(CanvasTest, ClipsIntersect) {
    canvas.clipPath(rt::Path().rect(0, 0, 60, 100), rt::FillRule::NonZero);
    // A second clip narrows the first to 40..60. If it replaced it, (70,50) would be red; if the
    // clips were joined, (30,50) would be as well.
    canvas.clipPath(rt::Path().rect(40, 0, 60, 100), rt::FillRule::NonZero);
    fillRect(0, 0, 100, 100, kRed);
    EXPECT_TRUE(near(at(50, 50), kRed, 0));
    EXPECT_TRUE(near(at(30, 50), kWhite, 0));
    EXPECT_TRUE(near(at(70, 50), kWhite, 0));
}

TEST_F(CanvasTest, GlobalAlphaMultipliesThroughSaveAndRestore) {
    // The grey left by black at the given alpha, rounded: 0.25 gives 191 and 0.5 gives 128.
    auto blackOverWhite = [](double alpha) {
        unsigned v = unsigned(255 * (1 - alpha) + 0.5);
        return rt::argb(255, v, v, v);
    };
    canvas.save();
    canvas.setGlobalAlpha(0.5);
    canvas.save();
    // Unlike setTransform, this multiplies into the current value: 0.5 * 0.5 = 0.25. The restores
    // then step back to 0.5 and to 1.
    canvas.setGlobalAlpha(0.5);
    fillRect(0, 0, 10, 10, kBlack);
    canvas.restore();
    fillRect(10, 0, 10, 10, kBlack);
    canvas.restore();
    fillRect(20, 0, 10, 10, kBlack);
    EXPECT_TRUE(near(at(5, 5), blackOverWhite(0.25), 2));
    EXPECT_TRUE(near(at(15, 5), blackOverWhite(0.5), 2));
    EXPECT_TRUE(near(at(25, 5), kBlack, 0));
}

TEST_F(CanvasTest, AlphaOfThePaintAndGlobalAlphaCombine) {
    canvas.setGlobalAlpha(0.5);
    fillRect(0, 0, 10, 10, 0x80000000);  // half-transparent black at half alpha: a quarter
    EXPECT_TRUE(near(at(5, 5), 0xFFBFBFBF, 2));
}

TEST_F(CanvasTest, AlphaThatIsNotANumberDrawsNothingUntilRestore) {
    canvas.save();
    // As alphas multiply, a later setGlobalAlpha could not be counted on to undo this; the save
    // before it is what gives a way back.
    canvas.setGlobalAlpha(std::nan(""));
    fillRect(0, 0, 10, 10, kBlack);
    canvas.restore();
    fillRect(10, 0, 10, 10, kBlack);
    EXPECT_TRUE(near(at(5, 5), kWhite, 0));
    EXPECT_TRUE(near(at(15, 5), kBlack, 0));
}

TEST_F(CanvasTest, UnbalancedRestoreIsIgnored) {
    canvas.restore();
    canvas.setGlobalAlpha(0.5);
    // There is no save to return to, so the alpha set just above must survive.
    canvas.restore();
    fillRect(0, 0, 10, 10, kBlack);
    EXPECT_TRUE(near(at(5, 5), 0xFF808080, 2));
}

TEST_F(CanvasTest, FillRulesDecideHoles) {
    // Two squares wound the same way, one inside the other.
    rt::Path p;
    // The inner square is wound twice. NonZero counts 2 and fills it; EvenOdd finds an even number
    // and leaves a hole.
    p.rect(0, 0, 100, 100).rect(30, 30, 40, 40);
    canvas.fillPath(p, rt::Paint::solid(kRed), rt::FillRule::NonZero);
    EXPECT_TRUE(near(at(50, 50), kRed, 0));
    // The red of the first fill would otherwise still show through the hole.
    canvas.clear(kWhite);
    canvas.fillPath(p, rt::Paint::solid(kRed), rt::FillRule::EvenOdd);
    EXPECT_TRUE(near(at(50, 50), kWhite, 0));
    EXPECT_TRUE(near(at(10, 10), kRed, 0));
}

TEST_F(CanvasTest, CurvesBendThePath) {
    // A quadratic from (10,90) to (90,90) pulled up to (50,10) peaks at y=50.
    rt::Path quad;
    // At its middle the curve is at 0.25 * 90 + 0.5 * 10 + 0.25 * 90 = 50. A straight line to the
    // end would leave (50,55) white, and lines through the control point would make (50,45) red.
    quad.moveTo(10, 90).quadTo(50, 10, 90, 90).close();
    canvas.fillPath(quad, rt::Paint::solid(kRed), rt::FillRule::NonZero);
    EXPECT_TRUE(near(at(50, 55), kRed, 0));
    EXPECT_TRUE(near(at(50, 45), kWhite, 0));
    canvas.clear(kWhite);
    rt::Path ellipse;
    // The arguments are the centre and the two radii. For (85,35) the sum (35.5/40)² + (14.5/20)²
    // is about 1.3, over 1 and so outside.
    ellipse.ellipse(50, 50, 40, 20);
    canvas.fillPath(ellipse, rt::Paint::solid(kBlue), rt::FillRule::NonZero);
    EXPECT_TRUE(near(at(85, 50), kBlue, 0));
    EXPECT_TRUE(near(at(85, 35), kWhite, 0));  // a box corner the ellipse leaves out
}

struct StrokeCase {
    const char* name;
    rt::LineCap cap;
    bool inkBeyondEnd;
};

class StrokeCapTest : public CanvasTest, public ::testing::WithParamInterface<StrokeCase> {};

TEST_P(StrokeCapTest, CapsDecideWhatLiesPastTheEnd) {
    rt::StrokeStyle style;
    // The body covers y 45..55. Square and round caps add half the width, 5 pixels, past the end
    // at x=80, so x=83 is inked by them and not by a butt end.
    style.width = 10;
    style.cap = GetParam().cap;
    canvas.strokePath(rt::Path().moveTo(20, 50).lineTo(80, 50), rt::Paint::solid(kBlack), style);
    EXPECT_TRUE(near(at(50, 47), kBlack, 0));
    EXPECT_TRUE(near(at(50, 56), kWhite, 0));  // half the width each side
    EXPECT_EQ(at(83, 50) != kWhite, GetParam().inkBeyondEnd);
}

INSTANTIATE_TEST_SUITE_P(Strokes, StrokeCapTest,
                         ::testing::Values(StrokeCase{"butt", rt::LineCap::Butt, false},
                                           StrokeCase{"square", rt::LineCap::Square, true},
                                           StrokeCase{"round", rt::LineCap::Round, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, MiterLimitBevelsSharpCorners) {
    // A narrow spike: its miter reaches far past the tip unless the limit cuts it.
    rt::Path spike;
    // The sides meet at about 22.6 degrees, where a miter is 1/sin(11.3) = 5.1 times as long as
    // the stroke is wide. A limit of 100 lets it through, to about x=75; a limit of 2 cuts it to a
    // bevel that ends near x=61.
    spike.moveTo(10, 40).lineTo(60, 50).lineTo(10, 60);
    rt::StrokeStyle style;
    style.width = 6;
    style.join = rt::LineJoin::Miter;
    style.miterLimit = 100;
    canvas.strokePath(spike, rt::Paint::solid(kBlack), style);
    EXPECT_NE(at(70, 50), kWhite);
    canvas.clear(kWhite);
    style.miterLimit = 2;
    canvas.strokePath(spike, rt::Paint::solid(kBlack), style);
    EXPECT_TRUE(near(at(70, 50), kWhite, 0));
}

TEST_F(CanvasTest, ZeroWidthStrokeDrawsNothing) {
    rt::StrokeStyle style;
    // Zero means no line at all, not the thinnest one that can be drawn.
    style.width = 0;
    canvas.strokePath(rt::Path().moveTo(0, 50).lineTo(100, 50), rt::Paint::solid(kBlack), style);
    EXPECT_FALSE(inkIn(0, 0, 100, 100));
}

TEST_F(CanvasTest, SingularTransformDrawsNothingAndLeavesTheCanvasWorking) {
    // A scale of 0 has no inverse. Cairo puts a context given such a matrix into an error state
    // that lasts, and nothing is drawn from then on, so the fill after the reset checks that the
    // context is still usable.
    canvas.setTransform(rt::Matrix::scaling(0, 1));
    fillRect(0, 0, 100, 100, kRed);
    EXPECT_FALSE(inkIn(0, 0, 100, 100));
    canvas.setTransform({});
    fillRect(0, 0, 10, 10, kRed);
    EXPECT_TRUE(near(at(5, 5), kRed, 0));
}

}  // namespace
}  // namespace cairo_test
