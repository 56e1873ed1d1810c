// Text and images on the Cairo canvas.
#include "canvas_fixture.h"
#include "runtime/text_field.h"

namespace cairo_test {
namespace {

// Draws text and tiny images and looks at which pixels stop being white. TextTest has a wide
// canvas of its own: measureText() gives the width a string should take, fillText() draws it and
// inkColumns() finds where the ink landed. Letter shapes depend on the font in use, so positions
// are checked with a margin and not against a stored picture. The image cases enlarge a 2 x 2
// image from twoByTwo() until each of its pixels covers a block, and sample inside the blocks.
rt::TextStyle style(double size, rt::TextAlign align = rt::TextAlign::Left, bool bold = false) {
    rt::TextStyle s;
    s.size = size;
    s.align = align;
    s.bold = bold;
    s.color = kBlack;
    return s;
}

class TextTest : public CanvasTest {
protected:
    hosts::CairoCanvas wide{300, 60};
    // Ink means any pixel that is not white, so the canvas has to be white before text is drawn.
    TextTest() { wide.clear(kWhite); }
    // Leftmost and rightmost columns with ink, or {-1,-1}.
    std::pair<int, int> inkColumns(int y0, int y1) const {
        // Columns form the outer loop, so the first hit is the leftmost and the last hit the
        // rightmost. The row y1 itself is not searched.
        int lo = -1, hi = -1;
        for (int x = 0; x < wide.width(); ++x)
            for (int y = y0; y < y1; ++y)
                if (wide.pixel(x, y) != kWhite) {
                    if (lo < 0) lo = x;
                    hi = x;
                }
        return {lo, hi};
    }
};

TEST_F(TextTest, InkLiesInsideTheTextBox) {
    rt::TextStyle s = style(20);
    double width = wide.measureText("Hello", s);
    ASSERT_GT(width, 30);
    wide.fillText("Hello", 10, 40, s);
    auto [lo, hi] = inkColumns(0, 60);
    ASSERT_GE(lo, 0) << "no ink at all";
    EXPECT_GE(lo, 10);
    // One column is allowed beyond the measured width, for the fraction cut off by int() and for
    // soft edges.
    EXPECT_LE(hi, 10 + int(width) + 1);
    // The baseline is at y: capitals stand above it, nothing of "Hello" hangs below.
    bool above = false, below = false;
    for (int x = 0; x < wide.width(); ++x) {
        // Rows 40 and 41 belong to neither test, as round letters such as the "o" may dip slightly
        // below the baseline.
        for (int y = 22; y < 40; ++y) above = above || wide.pixel(x, y) != kWhite;
        for (int y = 42; y < 60; ++y) below = below || wide.pixel(x, y) != kWhite;
    }
    EXPECT_TRUE(above);
    EXPECT_FALSE(below);
}

struct AlignCase {
    const char* name;
    rt::TextAlign align;
    // For a text 80 wide drawn at x=150, -0.5 puts its left edge at 110 and -1 puts it at 70.
    double expectedLeft;  // in units of the text's width, from x
};

class TextAlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignTest, AlignPlacesTheTextAroundX) {
    rt::TextStyle s = style(20, GetParam().align);
    // An M has little blank space at its sides, so the ink nearly fills the measured width and the
    // margins can be small.
    double width = wide.measureText("MMMM", s);
    wide.fillText("MMMM", 150, 40, s);
    auto [lo, hi] = inkColumns(0, 60);
    double left = 150 + GetParam().expectedLeft * width;
    EXPECT_NEAR(lo, left, 3);
    EXPECT_NEAR(hi, left + width, 4);
}

INSTANTIATE_TEST_SUITE_P(Text, TextAlignTest,
                         ::testing::Values(AlignCase{"left", rt::TextAlign::Left, 0},
                                           AlignCase{"center", rt::TextAlign::Center, -0.5},
                                           AlignCase{"right", rt::TextAlign::Right, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, MeasureScalesWithSizeIgnoresTransformAndBoldIsWider) {
    double small = wide.measureText("Escape", style(10));
    double big = wide.measureText("Escape", style(20));
    EXPECT_NEAR(big, 2 * small, 0.5);
    wide.setTransform(rt::Matrix::scaling(3, 3));
    // The result is in the text's own units: the scale of 3 must not change it at all, not even by
    // rounding.
    EXPECT_DOUBLE_EQ(wide.measureText("Escape", style(10)), small);
    EXPECT_GT(wide.measureText("Escape", style(10, rt::TextAlign::Left, true)), small);
    EXPECT_EQ(wide.measureText("", style(10)), 0);
}

TEST_F(TextTest, InvalidUtf8IsDrawnAndLeavesTheCanvasWorking) {
    // 0xff never occurs in UTF-8, and 0xc3 opens a two-byte character that the string cuts off.
    // Cairo answers invalid UTF-8 with a lasting error on the context, which would silence later
    // drawing.
    wide.fillText(std::string("ab\xff\xc3"), 10, 40, style(20));
    // These are the first two bytes of a three-byte character. A width above 0 means that
    // something is put in its place.
    EXPECT_GT(wide.measureText(std::string("\xe2\x82"), style(20)), 0);
    auto [lo, hi] = inkColumns(0, 60);
    EXPECT_GE(lo, 0);
    // Removes the earlier ink, so that what is found next can only come from "ok".
    wide.clear(kWhite);
    wide.fillText("ok", 10, 40, style(20));
    EXPECT_GE(inkColumns(0, 60).first, 0);
}

rt::Image twoByTwo() {
    rt::Image img;
    img.width = 2;
    img.height = 2;
    // Rows from the top: red and blue, then half-opaque red and full transparency. The colour is
    // not multiplied by alpha; otherwise the third value would read 0x80800000.
    img.pixels = {kRed, kBlue, 0x80FF0000, 0x00000000};
    // The id is the key under which a canvas keeps the converted image, so each image made here
    // gets one of its own.
    img.id = rt::Image::nextId();
    return img;
}

// A wrapped title too long for its two-line box is set smaller, so no ink
// leaves the box; one that fits keeps its size.
TEST_F(TextTest, WrappedTextTooLongForItsBoxIsSetSmallerToStayInside) {
    struct Case {
        const char* text;
        bool shrinks;  // three lines at 16 px in 112 px
    };
    for (const Case& c : {Case{"Lighthouse Keeper's Room", true}, Case{"Windmill Loft", false}}) {
        SCOPED_TRACE(c.text);
        rt::TextField field;
        field.setSize(116, 40);
        field.setWordWrap(true);
        field.setStyle(style(16, rt::TextAlign::Center));
        field.setText(c.text);
        // The canvas is 20 rows taller than the field, so text that leaves the box lands in rows
        // 40..59, where it can be seen, and is not cut off by the canvas edge.
        hosts::CairoCanvas canvas(116, 60);
        canvas.clear(kWhite);
        field.drawSelf(canvas);
        bool inkBelow = false, ink = false;
        for (int x = 0; x < canvas.width(); ++x)
            for (int y = 0; y < 60; ++y) {
                ink = ink || canvas.pixel(x, y) != kWhite;
                inkBelow = inkBelow || (y >= 40 && canvas.pixel(x, y) != kWhite);
            }
        // Without this a field that drew nothing would pass the check below.
        EXPECT_TRUE(ink);
        EXPECT_FALSE(inkBelow) << (c.shrinks ? "three lines at its own size" : "");
    }
}

TEST_F(CanvasTest, ImageIsDrawnAtTheOriginOfTheTransform) {
    rt::Image img = twoByTwo();
    // Each image pixel becomes a block of 20 x 20, and the whole covers 20..60. The samples keep
    // to the outer parts of the blocks, away from the seam at 40 where neighbours may blend.
    canvas.setTransform(rt::Matrix::translation(20, 20) * rt::Matrix::scaling(20, 20));
    canvas.drawImage(img);
    EXPECT_TRUE(near(at(25, 25), kRed, 2));
    EXPECT_TRUE(near(at(55, 25), kBlue, 2));
    // Straight alpha: half-opaque red over white is pink, not dark red.
    EXPECT_TRUE(near(at(25, 55), 0xFFFF7F7F, 3));
    EXPECT_TRUE(near(at(55, 55), kWhite, 2));
    EXPECT_TRUE(near(at(10, 10), kWhite, 0));
    EXPECT_TRUE(near(at(65, 65), kWhite, 0));
}

TEST_F(CanvasTest, ImageTakesTheGlobalAlphaAndIsDrawnAgainFromItsCache) {
    rt::Image img = twoByTwo();
    canvas.setTransform(rt::Matrix::scaling(10, 10));
    canvas.setGlobalAlpha(0.5);
    canvas.drawImage(img);
    canvas.drawImage(img);                       // second draw, same id: drawn from the cached surface
    // Each coat halves what is left of green and blue: 255, 128, 64 or 0x40.
    EXPECT_TRUE(near(at(3, 3), 0xFFFF4040, 3));  // two half-alpha coats of red
}

TEST_F(CanvasTest, ImageWithTooFewPixelsIsSkipped) {
    rt::Image img;
    img.width = 4;
    img.height = 4;
    // One pixel where 4 x 4 needs 16: drawing it would read past the end of the vector, so not
    // even the pixel that is there appears.
    img.pixels = {kRed};
    canvas.drawImage(img);
    EXPECT_FALSE(inkIn(0, 0, 10, 10));
}

}  // namespace
}  // namespace cairo_test
