// Drawing display trees into an offscreen bitmap, and finding colours in it.
#include "runtime/raster/offscreen_bitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "raster/raster_fixtures.h"
#include "runtime/text_field.h"

namespace {

using raster_fixtures::rectShape;
using rt::Argb;
using rt::BlendMode;
using rt::ColorTransform;
using rt::DisplayObject;
using rt::Matrix;
using rt::OffscreenBitmap;
using rt::Rect;

// The offsets push each channel past its range, so clamping leaves one result for any source:
// 0xFF3366CC becomes 0x33 + 255, held at 255, while 0x66 - 255 and 0xCC - 255 are held at 0. The
// alpha offset also makes faint sources opaque, which lets the tests search for exact red whatever
// colour a shape has.
const ColorTransform kRed{1, 1, 1, 1, 255, -255, -255, 255};
const ColorTransform kWhite{1, 1, 1, 1, 255, 255, 255, 255};
constexpr Argb kCyan = 0xFF00FFFF;

// One character per pixel, one line per row: '.' black, R red, W white, C cyan, ? anything else.
std::string picture(const OffscreenBitmap& b) {
    // Keys are full ARGB values, so a red pixel with alpha below 0xFF prints as '?' and not as
    // 'R'.
    static const std::map<Argb, char> names = {
        {0xFF000000, '.'}, {0xFFFF0000, 'R'}, {0xFFFFFFFF, 'W'}, {0xFF00FFFF, 'C'}};
    std::string out;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            auto it = names.find(b.getPixel(x, y));
            out += it == names.end() ? '?' : it->second;
        }
        out += '\n';
    }
    return out;
}

// The overlap test's steps: A red, B white by difference, the cyan pixels' bounds.
Rect sharedPixels(OffscreenBitmap& b, const DisplayObject& a, const DisplayObject& other, const Matrix& m = {}) {
    // Order matters, and the bitmap has to be black beforehand. Red goes on first; white by
    // difference then gives |0 - 255| = 255 in each channel over black, which is white, but |255 -
    // 255| = 0 in the red channel over red, which leaves cyan. Cyan therefore marks the pixels
    // both objects covered. The bitmap keeps this picture after the call, so a second call needs a
    // fresh or refilled one.
    b.draw(a, m, kRed);
    b.draw(other, m, kWhite, BlendMode::Difference);
    return b.getColorBoundsRect(0xFFFFFFFF, kCyan);
}

TEST(OffscreenBitmap, StartsFilledAndOpaqueBitmapsStayOpaque) {
    OffscreenBitmap opaque(3, 2, false, 0);
    EXPECT_EQ(opaque.getPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(opaque.getPixel(2, 1), 0xFF000000u);
    // An opaque bitmap forces alpha to 0xFF on writes as well as on the initial fill, so
    // 0x00123456 reads back as 0xFF123456.
    opaque.setPixel(1, 1, 0x00123456);
    EXPECT_EQ(opaque.getPixel(1, 1), 0xFF123456u);
    OffscreenBitmap clear(3, 2, true, 0x00000000);
    EXPECT_EQ(clear.getPixel(1, 1), 0u);
    OffscreenBitmap white(2, 2);
    EXPECT_EQ(white.getPixel(0, 0), 0xFFFFFFFFu);
}

TEST(OffscreenBitmap, PixelsOutsideReadAsZeroAndIgnoreWrites) {
    OffscreenBitmap b(4, 4, false, 0);
    // One point just past each edge. Reads there give 0 with zero alpha, a value that no pixel
    // inside an opaque bitmap can have.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 4}}) {
        b.setPixel(x, y, 0xFFFFFFFF);
        EXPECT_EQ(b.getPixel(x, y), 0u);
    }
    // Catches a write that landed on a wrong pixel, such as (4, 0) spilling into the start of the
    // next row.
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF), Rect{});
}

TEST(OffscreenBitmap, SizesAreClamped) {
    OffscreenBitmap negative(-5, 3, false, 0);
    EXPECT_EQ(negative.width(), 0);
    EXPECT_TRUE(negative.pixels().empty());
    negative.draw(*rectShape(0, 0, 5, 5), {}, kRed);  // nothing to draw into
    // A height of 1 keeps the buffer small even at the largest permitted width.
    OffscreenBitmap huge(OffscreenBitmap::kMaxSide + 1, 1, false, 0);
    EXPECT_EQ(huge.width(), OffscreenBitmap::kMaxSide);
}

// A pixel matches when it equals color in the bits set in mask; color is masked too, which is why
// 0x12345678 matches everything under mask 0. With findColor false the rectangle encloses the
// pixels that differ instead.
struct BoundsCase {
    const char* name;
    Argb mask, color;
    bool findColor;
    Rect expected;
};

class ColorBounds : public ::testing::TestWithParam<BoundsCase> {};

// The third pixel is almost red: it fails an exact search for 0xFFFF0000 but passes one limited to
// the red channel. That masked search finds (6, 2) and (1, 6), so columns 1 to 6 and rows 2 to 6
// give {1, 2, 6, 5}. Searching for anything but black adds (3, 4), which already lies inside, so
// the rectangle stays the same.
TEST_P(ColorBounds, EnclosesMatchingPixels) {
    OffscreenBitmap b(10, 8, false, 0);
    b.setPixel(3, 4, kCyan);
    b.setPixel(6, 2, 0xFFFF0000);
    b.setPixel(1, 6, 0xFFFF0101);
    const BoundsCase& c = GetParam();
    EXPECT_EQ(b.getColorBoundsRect(c.mask, c.color, c.findColor), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColorBounds,
                         ::testing::Values(BoundsCase{"one_pixel", 0xFFFFFFFF, kCyan, true, {3, 4, 1, 1}},
                                           BoundsCase{"none", 0xFFFFFFFF, 0xFF00FF00, true, {}},
                                           BoundsCase{"exact_colour_only", 0xFFFFFFFF, 0xFFFF0000, true, {6, 2, 1, 1}},
                                           BoundsCase{"masked_to_red", 0x00FF0000, 0x00FF0000, true, {1, 2, 6, 5}},
                                           BoundsCase{"not_black", 0xFFFFFFFF, 0xFF000000, false, {1, 2, 6, 5}},
                                           BoundsCase{
                                               "everything_under_an_empty_mask", 0, 0x12345678, true, {0, 0, 10, 8}},
                                           BoundsCase{"nothing_differs_under_an_empty_mask", 0, 0x12345678, false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OffscreenBitmap, DifferenceShowsCyanExactlyWhereBothDrew) {
    OffscreenBitmap b(8, 6, false, 0);
    auto a = rectShape(0, 0, 5, 4);
    // The second shape has a colour of its own to show that the result depends on coverage alone.
    // It spans columns 3 to 7 and rows 2 to 5, the first one columns 0 to 4 and rows 0 to 3, so
    // they share columns 3 and 4 in rows 2 and 3.
    auto other = rectShape(3, 2, 5, 4, 0xFF102030);
    EXPECT_EQ(sharedPixels(b, *a, *other), (Rect{3, 2, 2, 2}));
    EXPECT_EQ(picture(b),
              "RRRRR...\n"
              "RRRRR...\n"
              "RRRCCWWW\n"
              "RRRCCWWW\n"
              "...WWWWW\n"
              "...WWWWW\n");
}

TEST(OffscreenBitmap, SingleSharedPixelGivesAOnePixelRect) {
    OffscreenBitmap b(8, 8, false, 0);
    EXPECT_EQ(sharedPixels(b, *rectShape(0, 0, 4, 4), *rectShape(3, 3, 4, 4)), (Rect{3, 3, 1, 1}));
}

// The strokes follow y = x + 4 and y = x - 4, about 5.7 apart, and each reaches only 0.75 to
// either side. Their bounding boxes do overlap, from (4, 4) to (8, 8), so a test on boxes would
// wrongly report a hit here.
TEST(OffscreenBitmap, DiagonalStrokesThatDoNotMeetShareNoPixel) {
    auto line = [](double x0, double y0, double x1, double y1) {
        auto data = std::make_shared<rt::ShapeData>();
        rt::ShapeLayer l;
        l.path.moveTo(x0, y0).lineTo(x1, y1);
        l.stroked = true;
        l.stroke = rt::Paint::solid(0xFF000000);
        l.strokeStyle.width = 1.5;
        data->layers.push_back(l);
        return std::make_shared<rt::Shape>(data);
    };
    OffscreenBitmap b(12, 12, false, 0);
    Rect shared = sharedPixels(b, *line(0, 4, 8, 12), *line(4, 0, 12, 8));
    EXPECT_EQ(shared, Rect{});
    // Both were drawn.
    EXPECT_FALSE(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000).isEmpty());
    EXPECT_FALSE(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFFFFFF).isEmpty());
}

TEST(OffscreenBitmap, ScalingMatrixDoublesTheCoveredExtents) {
    auto shape = rectShape(1, 2, 3, 4);
    OffscreenBitmap once(20, 20, false, 0), twice(20, 20, false, 0);
    once.draw(*shape, {}, kRed);
    twice.draw(*shape, Matrix::scaling(2, 2), kRed);
    EXPECT_EQ(once.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000), (Rect{1, 2, 3, 4}));
    EXPECT_EQ(twice.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000), (Rect{2, 4, 6, 8}));
}

// A root is drawn as if it had no placement or fading of its own. The search is for the fixture's
// exact default colour, so an alpha of 0.25 leaking in would fail the test just as a shift by (5,
// 5) would.
TEST(OffscreenBitmap, TheMatrixReplacesTheRootsOwnTransformAlphaAndVisibility) {
    auto shape = rectShape(0, 0, 2, 2);
    shape->setPosition(5, 5);
    shape->setAlpha(0.25);
    shape->setVisible(false);
    OffscreenBitmap b(10, 10, false, 0);
    b.draw(*shape, Matrix::translation(1, 0));
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFF3366CC), (Rect{1, 0, 2, 2}));
}

TEST(OffscreenBitmap, InvisibleChildrenAreNotDrawn) {
    auto root = std::make_shared<DisplayObject>();
    root->addChild(rectShape(0, 0, 3, 3));
    auto hidden = root->addChild(rectShape(5, 5, 3, 3));
    auto nested = std::make_shared<DisplayObject>();
    nested->addChild(rectShape(0, 5, 3, 3));
    root->addChild(nested);
    hidden->setVisible(false);
    // Hiding a container has to hide its children too: the rectangle inside is itself still
    // visible. Were either hidden shape drawn, kRed would make it opaque red and widen the bounds.
    nested->setVisible(false);
    OffscreenBitmap b(10, 10, false, 0);
    b.draw(*root, {}, kRed);
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000), (Rect{0, 0, 3, 3}));
}

TEST(OffscreenBitmap, NestedTransformsConcatenate) {
    auto root = std::make_shared<DisplayObject>();
    auto middle = std::make_shared<DisplayObject>();
    middle->setPosition(10, 0);
    // Scale applies before position within one object. If it also scaled the position, the leaf
    // would start at x = (1 + 10) * 2 = 22, outside the 20-pixel bitmap, and not at 1 * 2 + 10 =
    // 12.
    middle->setScale(2);
    auto leaf = rectShape(0, 0, 2, 2);
    leaf->setPosition(1, 1);
    middle->addChild(leaf);
    root->addChild(middle);
    OffscreenBitmap b(20, 20, false, 0);
    b.draw(*root, Matrix::translation(0, 5), kRed);
    // leaf (0..2) -> +1 -> x2 -> +10 horizontally, +5 vertically.
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000), (Rect{12, 7, 4, 4}));
}

TEST(OffscreenBitmap, LayerOpacityAndChildAlphaMultiplyIntoTheColour) {
    auto data = raster_fixtures::filledRect(0, 0, 2, 2, 0xFFFFFFFF);
    data->layers[0].opacity = 0.5;
    auto root = std::make_shared<DisplayObject>();
    // The shape sits under a plain root because a root's own alpha is ignored by draw. Here 0.5 *
    // 0.5 = 0.25, and 255 * 0.25 = 63.75 rounds to 0x40.
    auto child = std::make_shared<rt::Shape>(data);
    child->setAlpha(0.5);
    root->addChild(child);
    OffscreenBitmap b(2, 2, false, 0);
    b.draw(*root);
    EXPECT_EQ(b.getPixel(0, 0), 0xFF404040u);  // a quarter of white over black
}

// The alpha offset is added after the multiplication, so 0 + 255 is still opaque. A drawing
// routine that skipped children at alpha 0 before applying the transform would lose this shape;
// without a transform it does leave the bitmap black.
TEST(OffscreenBitmap, FullyFadedChildStillCountsUnderAnAlphaOffset) {
    auto root = std::make_shared<DisplayObject>();
    root->addChild(rectShape(0, 0, 2, 2))->setAlpha(0);
    OffscreenBitmap b(4, 4, false, 0);
    b.draw(*root, {}, kRed);
    EXPECT_EQ(b.getPixel(1, 1), 0xFFFF0000u);
    OffscreenBitmap plain(4, 4, false, 0);
    plain.draw(*root);
    EXPECT_EQ(plain.getPixel(1, 1), 0xFF000000u);
}

TEST(OffscreenBitmap, FillThenStrokeEachInItsOwnColour) {
    auto data = raster_fixtures::filledRect(2, 2, 6, 6, 0xFF0000FF);
    auto& layer = data->layers[0];
    layer.stroked = true;
    layer.stroke = rt::Paint::solid(0xFFFF0000);
    // A width of 2 puts one pixel on either side of the edge at 2. Pixel (1, 1) lies in the outer
    // half, and (2, 5) in the inner half, where red shows that the stroke is painted over the
    // fill.
    layer.strokeStyle.width = 2;
    OffscreenBitmap b(10, 10, false, 0);
    b.draw(rt::Shape(data));
    EXPECT_EQ(b.getPixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel(2, 5), 0xFFFF0000u);
    EXPECT_EQ(b.getPixel(5, 5), 0xFF0000FFu);
    EXPECT_EQ(b.getPixel(0, 0), 0xFF000000u);
}

TEST(OffscreenBitmap, GradientsDrawInTheirAverageColour) {
    auto gradient = std::make_shared<rt::Gradient>();
    gradient->stops = {{0, 0xFF0000FF}, {1, 0xFFFF0000}};
    auto data = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    l.path.rect(0, 0, 4, 4);
    l.filled = true;
    l.fill = rt::Paint::linear(gradient);
    data->layers.push_back(l);
    OffscreenBitmap b(4, 4, false, 0);
    b.draw(rt::Shape(data));
    // Red and blue each average 255 / 2 = 127.5, cut to 0x7F. Opposite corners agree, so the
    // colour does not vary across the shape.
    EXPECT_EQ(b.getPixel(0, 0), 0xFF7F007Fu);
    EXPECT_EQ(b.getPixel(3, 3), 0xFF7F007Fu);
}

TEST(OffscreenBitmap, BitmapPixelsLandNearestToPixelCentres) {
    auto img = std::make_shared<rt::Image>();
    img->width = 2;
    img->height = 2;
    // Pixels run row by row: red and white on top, cyan and a fully transparent one below.
    img->pixels = {0xFFFF0000, 0xFFFFFFFF, 0xFF00FFFF, 0x00FFFFFF};
    rt::Bitmap bitmap(img);
    OffscreenBitmap b(8, 8, false, 0);
    // The right-hand matrix acts first: the image grows to 6 x 6, then moves by one pixel. In the
    // other order the move would be tripled and the picture would start at 3.
    b.draw(bitmap, Matrix::translation(1, 1) * Matrix::scaling(3, 3));
    // The transparent pixel is not part of the picture and leaves the bitmap alone.
    EXPECT_EQ(picture(b),
              "........\n"
              ".RRRWWW.\n"
              ".RRRWWW.\n"
              ".RRRWWW.\n"
              ".CCC....\n"
              ".CCC....\n"
              ".CCC....\n"
              "........\n");
}

TEST(OffscreenBitmap, BitmapsGoThroughTheColourTransform) {
    auto img = std::make_shared<rt::Image>();
    img->width = 1;
    img->height = 1;
    // Half-transparent and dark, yet kRed lifts its alpha, 0x80 + 255, to the limit, so the search
    // for opaque red finds it.
    img->pixels = {0x80123456};
    OffscreenBitmap b(3, 3, false, 0);
    b.draw(rt::Bitmap(img), Matrix::scaling(1.6, 1.6), kRed);
    // 1.6 pixels wide: the centres at 0.5 and 1.5 fall inside, 2.5 does not.
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000), (Rect{0, 0, 2, 2}));
    // As with fills, a centre on the right or bottom edge is outside.
    OffscreenBitmap edge(3, 3, false, 0);
    edge.draw(rt::Bitmap(img), Matrix::scaling(1.5, 1.5), kRed);
    EXPECT_EQ(edge.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000), (Rect{0, 0, 1, 1}));
}

TEST(OffscreenBitmap, TextFieldsDrawTheirBoxInTheTextColour) {
    rt::TextField field;
    field.setSize(5, 2);
    rt::TextStyle style;
    style.color = 0xFFFFFFFF;
    field.setStyle(style);
    field.setText("ok");
    OffscreenBitmap b(8, 4, false, 0);
    // The whole 5 x 2 box is filled with the style's colour; no letter shapes are drawn.
    b.draw(field, Matrix::translation(2, 1));
    EXPECT_EQ(picture(b),
              "........\n"
              "..WWWWW.\n"
              "..WWWWW.\n"
              "........\n");
}

TEST(OffscreenBitmap, MasksAreNotDrawnThemselves) {
    auto root = std::make_shared<DisplayObject>();
    auto masked = root->addChild(rectShape(0, 0, 2, 2));
    auto mask = rectShape(4, 4, 2, 2);
    root->addChild(mask);
    // Serving as a mask takes the second shape out of the drawing although it is still a child of
    // the root; drawn, it would stretch the bounds to {0, 0, 6, 6}. The masked shape comes out
    // whole even though its mask does not overlap it.
    masked->setMask(mask);
    OffscreenBitmap b(8, 8, false, 0);
    b.draw(*root, {}, kRed);
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000), (Rect{0, 0, 2, 2}));
}

TEST(OffscreenBitmap, TransparentBitmapKeepsCoverageInItsAlpha) {
    OffscreenBitmap b(4, 4, true, 0);
    b.draw(*rectShape(1, 1, 2, 2, 0x80FF0000));
    EXPECT_EQ(b.getPixel(0, 0), 0u);
    EXPECT_EQ(b.getPixel(1, 1), 0x80FF0000u);
    // With only alpha in the mask and findColor false, this bounds the pixels whose alpha is not
    // zero, whatever their colour.
    EXPECT_EQ(b.getColorBoundsRect(0xFF000000, 0, false), (Rect{1, 1, 2, 2}));
}

TEST(OffscreenBitmap, RedrawingReusesNothingFromTheLastDraw) {
    OffscreenBitmap b(10, 10, false, 0);
    b.draw(*rectShape(0, 0, 6, 6), {}, kRed);
    b.fill(0);
    // Coverage left over from the first, larger shape would be painted again here and widen the
    // bounds to {0, 0, 9, 9}.
    b.draw(*rectShape(7, 7, 2, 2), {}, kRed);
    EXPECT_EQ(b.getColorBoundsRect(0xFFFFFFFF, 0xFFFF0000), (Rect{7, 7, 2, 2}));
}

}  // namespace
