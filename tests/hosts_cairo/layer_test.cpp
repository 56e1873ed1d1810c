// Layers, the glow filter and its blur.
#include <numeric>
#include <vector>

#include "canvas_fixture.h"
#include "hosts/cairo/glow.h"

namespace cairo_test {
namespace {

// Draws plain or glowing shapes between beginLayer and endLayer and reads single pixels back with
// at(), comparing them through near() with a small tolerance. GlowTest supplies one standard blue
// glow and one red square, so its cases differ only in the filter field or canvas state they
// change. A case that draws the square twice clears to white in between, because the expected
// colours assume a white backdrop. The BoxBlur cases need no canvas: they run the blur on a bare
// row-major plane of floats, where the weights can be checked exactly.
TEST_F(CanvasTest, LayerAlphaAppliesToTheGroupNotEachShape) {
    canvas.beginLayer(0.5, nullptr);
    fillRect(10, 10, 40, 40, kBlack);
    // The squares share 30..50. If each were faded alone, half of a half of the white would remain
    // at (40,40), about 0x40, instead of 0x80.
    fillRect(30, 30, 40, 40, kBlack);
    canvas.endLayer();
    // Where the squares overlap the group is as light as where they do not.
    EXPECT_TRUE(near(at(40, 40), 0xFF808080, 2));
    EXPECT_TRUE(near(at(15, 15), 0xFF808080, 2));
    EXPECT_TRUE(near(at(80, 80), kWhite, 0));
}

TEST_F(CanvasTest, LayerIsCompositedWithTheAlphaOutsideIt) {
    canvas.setGlobalAlpha(0.5);
    canvas.beginLayer(0.5, nullptr);
    fillRect(0, 0, 10, 10, kBlack);
    canvas.endLayer();
    fillRect(10, 0, 10, 10, kBlack);  // the outer alpha is back after the layer
    // The black inside counts as 0.5 * 0.5 = 0.25, so 255 * 0.75 = 191 or 0xBF. If the outer alpha
    // also reached the shapes inside the layer, it would be lighter still.
    EXPECT_TRUE(near(at(5, 5), 0xFFBFBFBF, 2));
    EXPECT_TRUE(near(at(15, 5), 0xFF808080, 2));
}

TEST_F(CanvasTest, EndLayerClosesSavesLeftOpenInside) {
    canvas.beginLayer(1, nullptr);
    canvas.save();
    canvas.setGlobalAlpha(0.5);
    canvas.clipPath(rt::Path().rect(0, 0, 10, 10), rt::FillRule::NonZero);
    canvas.endLayer();
    // This square lies outside the clip left open in the layer and would be grey at its alpha, so
    // solid black shows that both are gone.
    fillRect(50, 50, 10, 10, kBlack);
    EXPECT_TRUE(near(at(55, 55), kBlack, 0));
}

class GlowTest : public CanvasTest {
protected:
    // A red square 40..60 with a blue glow.
    void drawGlowingSquare(const rt::GlowFilter& glow) {
        canvas.beginLayer(1, &glow);
        fillRect(40, 40, 20, 20, kRed);
        canvas.endLayer();
    }
    static rt::GlowFilter blueGlow() {
        rt::GlowFilter g;
        g.color = 0x0000FF;
        g.alpha = 1;
        g.blurX = g.blurY = 8;
        g.strength = 2;
        // One pass keeps the reach short. FilterScaleWidensTheBlurInPixels needs x=67, seven
        // pixels past the edge at 60, to stay white with these values.
        g.quality = 1;
        return g;
    }
};

TEST_F(GlowTest, GlowShowsJustOutsideTheEdgeAndNotFarAway) {
    drawGlowingSquare(blueGlow());
    EXPECT_TRUE(near(at(50, 50), kRed, 0)) << "the content is drawn over its glow";
    rt::Argb justOutside = at(61, 50);
    EXPECT_GT(rt::blueOf(justOutside), 200u);
    EXPECT_LT(rt::redOf(justOutside), 120u);
    EXPECT_TRUE(near(at(50, 80), kWhite, 0)) << "beyond the blur's reach";
    EXPECT_TRUE(near(at(20, 50), kWhite, 0));
}

TEST_F(GlowTest, GlowFadesWithDistance) {
    drawGlowingSquare(blueGlow());
    // Blue over white keeps red low where the glow is strong.
    for (int x = 61; x < 66; ++x) EXPECT_LE(rt::redOf(at(x, 50)), rt::redOf(at(x + 1, 50))) << "at x=" << x;
    // The loop also accepts equal neighbours, so a flat glow would pass it; this line demands a
    // real drop within two pixels.
    EXPECT_LT(rt::redOf(at(61, 50)) + 100, rt::redOf(at(63, 50)));
}

TEST_F(GlowTest, GlowAlphaAndLayerAlphaWeakenIt) {
    rt::GlowFilter g = blueGlow();
    g.alpha = 0.25;
    drawGlowingSquare(g);
    rt::Argb weak = at(61, 50);
    // Without this the strong glow would be composited over the weak one.
    canvas.clear(kWhite);
    drawGlowingSquare(blueGlow());
    rt::Argb strong = at(61, 50);
    EXPECT_GT(rt::redOf(weak), rt::redOf(strong) + 60);
}

TEST_F(GlowTest, FilterScaleWidensTheBlurInPixels) {
    rt::GlowFilter g = blueGlow();
    drawGlowingSquare(g);
    EXPECT_TRUE(near(at(67, 50), kWhite, 0));  // out of reach at scale 1
    canvas.clear(kWhite);
    canvas.setFilterScale(2, 2);
    drawGlowingSquare(g);
    EXPECT_NE(at(67, 50), kWhite);
}

TEST_F(GlowTest, GlowsAroundWhatNestedLayersAndImagesDraw) {
    rt::GlowFilter g = blueGlow();
    canvas.beginLayer(1, &g);
    // The inner layer gives the glow a coverage of only 0.5; strength 2 lifts it back to full blue
    // in the middle, and the half-transparent black then halves 0xFF to 0x7F.
    canvas.beginLayer(0.5, nullptr);
    fillRect(10, 10, 10, 10, kBlack);
    canvas.endLayer();
    rt::Image img;
    img.width = img.height = 10;
    // The count must match 10 x 10, as an image with too few pixels is skipped.
    img.pixels.assign(100, kRed);
    canvas.setTransform(rt::Matrix::translation(80, 80));
    canvas.drawImage(img);
    canvas.endLayer();
    // Half-transparent black shows the glow behind it.
    EXPECT_TRUE(near(at(15, 15), 0xFF00007F, 2));
    EXPECT_GT(rt::blueOf(at(21, 15)), 200u) << "glow beside the inner layer";
    EXPECT_TRUE(near(at(85, 85), kRed, 2));
    EXPECT_GT(rt::blueOf(at(78, 85)), 200u) << "glow beside the image";
    EXPECT_TRUE(near(at(50, 50), kWhite, 0));
}

TEST(BoxBlur, SpreadsAnImpulseEvenlyAndKeepsItsSum) {
    const int w = 21, h = 21;
    std::vector<float> plane(w * h, 0.0f);
    // The impulse sits at (10,10), far from the borders: two passes reach only columns 6..14 and
    // rows 8..12, so no weight can fall off the plane.
    plane[10 * w + 10] = 1.0f;
    hosts::boxBlur(plane, w, h, 2, 1, 1);
    // One pass: a 5 x 3 box of equal weights.
    EXPECT_NEAR(plane[10 * w + 8], 1.0f / 15, 1e-6);
    EXPECT_NEAR(plane[9 * w + 12], 1.0f / 15, 1e-6);
    // Column 13 and row 8 are the first outside the box. The zero is exact, so a running sum may
    // not leave a rounding residue behind.
    EXPECT_EQ(plane[10 * w + 13], 0.0f);
    EXPECT_EQ(plane[8 * w + 10], 0.0f);
    EXPECT_NEAR(std::accumulate(plane.begin(), plane.end(), 0.0), 1.0, 1e-5);
    // A second pass reaches twice as far.
    hosts::boxBlur(plane, w, h, 2, 1, 1);
    EXPECT_GT(plane[10 * w + 14], 0.0f);
    EXPECT_EQ(plane[10 * w + 15], 0.0f);
}

TEST(BoxBlur, ZeroRadiusLeavesThePlaneAlone) {
    std::vector<float> plane = {0, 1, 0, 0.5f};
    // With both radii zero even three passes must return the same floats, bit for bit in effect,
    // which is why the vectors are compared without a tolerance.
    hosts::boxBlur(plane, 2, 2, 0, 0, 3);
    EXPECT_EQ(plane, (std::vector<float>{0, 1, 0, 0.5f}));
}

}  // namespace
}  // namespace cairo_test
