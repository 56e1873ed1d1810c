// Stroke outlines: segment quads, joins and caps, filled together.
#include <gtest/gtest.h>

#include <cmath>

#include "raster/raster_fixtures.h"
#include "runtime/raster/stroke_outline.h"

namespace {

using raster_fixtures::columnsCovered;
using raster_fixtures::rowsCovered;
using rt::CoverageMask;
using rt::LineCap;
using rt::LineJoin;
using rt::Matrix;
using rt::Path;
using rt::Point;
using rt::StrokeStyle;

// The limit has an effect only with miter joins. Calls that need another cap name the join as
// well, because the cap comes after it.
StrokeStyle style(double width, LineJoin join = LineJoin::Miter, LineCap cap = LineCap::Butt, double limit = 4) {
    StrokeStyle s;
    s.width = width;
    s.join = join;
    s.cap = cap;
    s.miterLimit = limit;
    return s;
}

// true when every pixel covered by `inner` is covered by `outer`.
bool isSubset(const CoverageMask& inner, const CoverageMask& outer) {
    // The loops run over the size of `inner`, so both masks should have the same size, as they do
    // in the calls here.
    for (int y = 0; y < inner.height(); ++y)
        for (int x = 0; x < inner.width(); ++x)
            if (inner.covered(x, y) && !outer.covered(x, y)) return false;
    return true;
}

bool sameMask(const CoverageMask& a, const CoverageMask& b) { return isSubset(a, b) && isSubset(b, a); }

// Gives the tests a measure of stroke coverage that does not depend on the outline code. With
// fewer than two points there is no segment and the huge starting value comes back.
double distanceToPolyline(const std::vector<Point>& pts, Point p) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Point a = pts[i], b = pts[i + 1];
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        // Clamping t keeps the nearest point on the segment: from (0, 0) to (10, 0), the point
        // (13, 4) gives t = 1.3, held at 1, and so a distance of 5 to the end. A zero-length
        // segment uses t = 0 to avoid dividing by zero.
        double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
}

// The column and row limits are inclusive, matching what the fixtures' columnsCovered and
// rowsCovered return.
struct LineCase {
    const char* name;
    double x0, y0, x1, y1, width;
    LineCap cap;
    int count;
    int firstCol, lastCol, firstRow, lastRow;
};

class HorizontalLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(HorizontalLine, CoversItsWidthAndCaps) {
    const LineCase& c = GetParam();
    Path p;
    p.moveTo(c.x0, c.y0).lineTo(c.x1, c.y1);
    CoverageMask m = rt::strokeCoverage(p, Matrix{}, style(c.width, LineJoin::Miter, c.cap), 40, 30);
    EXPECT_EQ(m.count(), c.count);
    EXPECT_EQ(columnsCovered(m), (std::pair<int, int>{c.firstCol, c.lastCol}));
    EXPECT_EQ(rowsCovered(m), (std::pair<int, int>{c.firstRow, c.lastRow}));
}

// Butt caps give 10 columns of 4 rows, 40 pixels. Square caps add half the width, 2 columns, at
// each end: 14 * 4 = 56. Round caps reach equally far but lose two corner pixels at each end, so
// 56 - 4 = 52. Drawing the line backwards must change nothing.
INSTANTIATE_TEST_SUITE_P(
    Caps, HorizontalLine,
    ::testing::Values(LineCase{"width2_rows_4_and_5", 2, 5, 12, 5, 2, LineCap::Butt, 20, 2, 11, 4, 5},
                      LineCase{"butt", 10, 10, 20, 10, 4, LineCap::Butt, 40, 10, 19, 8, 11},
                      LineCase{"square", 10, 10, 20, 10, 4, LineCap::Square, 56, 8, 21, 8, 11},
                      // Half-discs: the outer columns keep only their two middle pixels.
                      LineCase{"round", 10, 10, 20, 10, 4, LineCap::Round, 52, 8, 21, 8, 11},
                      LineCase{"drawn_backwards", 20, 10, 10, 10, 4, LineCap::Square, 56, 8, 21, 8, 11}),
    [](const auto& info) { return std::string(info.param.name); });

struct OutlineCase {
    const char* name;
    bool closed;
    LineCap cap;
    int count;
};

class SquareOutline : public ::testing::TestWithParam<OutlineCase> {};

TEST_P(SquareOutline, ClosedPathsJoinAtTheStartOpenOnesCap) {
    const OutlineCase& c = GetParam();
    Path p;
    p.moveTo(10, 10).lineTo(20, 10).lineTo(20, 20).lineTo(10, 20);
    if (c.closed) {
        p.close();
    } else {
        // Returning to the start by lineTo leaves the path open, so both ends get caps and no join
        // is made at (10, 10). With butt caps the first side begins at x = 10 and the last ends at
        // y = 10, so neither reaches pixel (9, 9). A square cap extends over it, and a round cap
        // of radius 1 does too, as the pixel's centre is only about 0.71 away.
        p.lineTo(10, 10);
    }
    CoverageMask m = rt::strokeCoverage(p, Matrix{}, style(2, LineJoin::Miter, c.cap), 30, 30);
    EXPECT_EQ(m.count(), c.count);
    // The middle must stay empty: a stroke covers the band along the path and not the area it
    // encloses.
    EXPECT_FALSE(m.covered(15, 15));
}

// The 12 x 12 outer square less the 8 x 8 inside; an open end with butt caps
// leaves the start's outer corner pixel (9, 9) empty.
INSTANTIATE_TEST_SUITE_P(Outlines, SquareOutline,
                         ::testing::Values(OutlineCase{"closed", true, LineCap::Butt, 80},
                                           OutlineCase{"open_butt", false, LineCap::Butt, 79},
                                           OutlineCase{"open_square", false, LineCap::Square, 80},
                                           OutlineCase{"open_round", false, LineCap::Round, 80}),
                         [](const auto& info) { return std::string(info.param.name); });

Path sharpAngle() {
    Path p;
    p.moveTo(5, 10).lineTo(35, 14).lineTo(5, 22);
    return p;
}

TEST(StrokeJoins, BevelInsideRoundInsideMiter) {
    // The three strokes differ only in their join, so any difference in coverage comes from the
    // vertex. The bevel's triangle fits in the round join's disc, and the disc in turn fits inside
    // the miter's point.
    CoverageMask bevel = rt::strokeCoverage(sharpAngle(), Matrix{}, style(6, LineJoin::Bevel), 60, 40);
    CoverageMask round = rt::strokeCoverage(sharpAngle(), Matrix{}, style(6, LineJoin::Round), 60, 40);
    CoverageMask miter =
        rt::strokeCoverage(sharpAngle(), Matrix{}, style(6, LineJoin::Miter, LineCap::Butt, 10), 60, 40);
    EXPECT_TRUE(isSubset(bevel, round));
    EXPECT_TRUE(isSubset(round, miter));
    EXPECT_LT(bevel.count(), round.count());
    EXPECT_LT(round.count(), miter.count());
    // The miter's tip reaches well past the vertex.
    EXPECT_GT(columnsCovered(miter).second, 45);
    // A round join reaches half the width past the vertex, to x = 35 + 3 = 38, while the miter's
    // tip ends near x = 50.
    EXPECT_LT(columnsCovered(round).second, 39);
}

TEST(StrokeJoins, MiterBeyondItsLimitIsABevel) {
    CoverageMask bevel = rt::strokeCoverage(sharpAngle(), Matrix{}, style(6, LineJoin::Bevel), 60, 40);
    // The ratio of about 5.1 exceeds the limit of 4, so the whole point is dropped. It is not
    // shortened to the limit, which would cover more than the bevel does.
    CoverageMask cut = rt::strokeCoverage(sharpAngle(), Matrix{}, style(6, LineJoin::Miter, LineCap::Butt, 4), 60, 40);
    EXPECT_TRUE(sameMask(bevel, cut));
}

// With round joins and round caps, a stroke is exactly the set of points within half its width of
// the path. Coverage can therefore be checked pixel by pixel against distanceToPolyline, even at
// the sharp turns.
TEST(StrokeJoins, RoundJoinsAndCapsStayWithinHalfTheWidthOfThePath) {
    const std::vector<Point> pts = {{6, 30}, {20, 6}, {30, 28}, {44, 12}, {44, 30}};
    Path p;
    p.moveTo(pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) p.lineTo(pts[i].x, pts[i].y);
    const double half = 3.5;
    CoverageMask m = rt::strokeCoverage(p, Matrix{}, style(2 * half, LineJoin::Round, LineCap::Round), 56, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 56; ++x) {
            // Coverage is decided at pixel centres, hence the 0.5. Centres nearer than 3.2 must be
            // covered and those beyond 3.5 must not be; the band between is left unchecked.
            double d = distanceToPolyline(pts, {x + 0.5, y + 0.5});
            // Arcs are chords within 0.25 of the circle, so only the band just inside may go either way.
            if (d < half - 0.3) {
                EXPECT_TRUE(m.covered(x, y)) << x << "," << y;
            }
            if (d > half) {
                EXPECT_FALSE(m.covered(x, y)) << x << "," << y;
            }
        }
}

// Reversal swaps the left and right sides of each segment as well as the start and end caps, so a
// join built on the wrong side of a turn would show up as a difference. All nine pairs of join and
// cap are tried.
TEST(StrokeJoins, ReversedPathCoversTheSamePixels) {
    for (LineJoin join : {LineJoin::Miter, LineJoin::Round, LineJoin::Bevel})
        for (LineCap cap : {LineCap::Butt, LineCap::Round, LineCap::Square}) {
            Path forward, backward;
            forward.moveTo(4, 4).lineTo(30, 9).lineTo(12, 25).lineTo(34, 30);
            backward.moveTo(34, 30).lineTo(12, 25).lineTo(30, 9).lineTo(4, 4);
            CoverageMask a = rt::strokeCoverage(forward, Matrix{}, style(5, join, cap), 40, 40);
            CoverageMask b = rt::strokeCoverage(backward, Matrix{}, style(5, join, cap), 40, 40);
            // Two empty masks would compare as equal, so this makes sure that something was drawn.
            EXPECT_GT(a.count(), 0);
            EXPECT_TRUE(sameMask(a, b)) << int(join) << " " << int(cap);
        }
}

TEST(StrokeJoins, CrossingStrokesStayFilledWhereTheyOverlap) {
    // Pieces overlap everywhere along a stroke; the union must never cancel out.
    Path p;
    // The two diagonals cross at (15, 15), and the path turns sharply at (28, 28) and (28, 2),
    // where the join overlaps both segments. A fill that cancelled doubly covered areas would
    // leave holes at these spots.
    p.moveTo(2, 2).lineTo(28, 28).lineTo(28, 2).lineTo(2, 28);
    CoverageMask m = rt::strokeCoverage(p, Matrix{}, style(4, LineJoin::Round, LineCap::Round), 30, 30);
    EXPECT_TRUE(m.covered(15, 15));
    EXPECT_TRUE(m.covered(27, 27));
    EXPECT_TRUE(m.covered(27, 2));
}

TEST(Stroke, MatrixScalesTheWidth) {
    Path p;
    p.moveTo(2, 5).lineTo(12, 5);
    CoverageMask doubled = rt::strokeCoverage(p, Matrix::scaling(2, 2), style(2), 40, 40);
    // The line runs from x = 4 to 24 at y = 10 with a width of 4, hence 20 columns over rows 8 to
    // 11.
    EXPECT_EQ(doubled.count(), 20 * 4);
    EXPECT_EQ(rowsCovered(doubled), (std::pair<int, int>{8, 11}));
    // Stretched vertically only: the horizontal line gets three times as thick.
    CoverageMask tall = rt::strokeCoverage(p, Matrix::scaling(1, 3), style(2), 40, 40);
    EXPECT_EQ(rowsCovered(tall), (std::pair<int, int>{12, 17}));
    EXPECT_EQ(columnsCovered(tall), (std::pair<int, int>{2, 11}));
}

TEST(Stroke, CircleIsARingOfTheStrokeWidth) {
    Path p;
    p.ellipse(20, 20, 12, 12);
    const double half = 2;
    CoverageMask m = rt::strokeCoverage(p, Matrix{}, style(2 * half, LineJoin::Round), 40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Distance of the pixel's centre from the circle line of radius 12, on whichever side
            // it lies. The circle is drawn as short chords, so pixels within 0.35 of either rim of
            // the ring are not checked.
            double off = std::fabs(std::hypot(x + 0.5 - 20, y + 0.5 - 20) - 12);
            if (off < half - 0.35) {
                EXPECT_TRUE(m.covered(x, y)) << x << "," << y;
            }
            if (off > half + 0.35) {
                EXPECT_FALSE(m.covered(x, y)) << x << "," << y;
            }
        }
}

// A point has no direction, yet it must still give a full cap: a square of 6 x 6 = 36 pixels set
// along the axes, or a disc of radius 3. Butt caps add no length, so nothing is drawn.
TEST(Stroke, ZeroLengthSegmentDrawsOnlyItsCap) {
    Path p;
    p.moveTo(10, 10).lineTo(10, 10);
    EXPECT_EQ(rt::strokeCoverage(p, Matrix{}, style(6, LineJoin::Miter, LineCap::Butt), 20, 20).count(), 0);
    CoverageMask square = rt::strokeCoverage(p, Matrix{}, style(6, LineJoin::Miter, LineCap::Square), 20, 20);
    EXPECT_EQ(square.count(), 36);
    EXPECT_EQ(columnsCovered(square), (std::pair<int, int>{7, 12}));
    CoverageMask disc = rt::strokeCoverage(p, Matrix{}, style(6, LineJoin::Miter, LineCap::Round), 20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            double d = std::hypot(x + 0.5 - 10, y + 0.5 - 10);
            if (d < 2.7) {
                EXPECT_TRUE(disc.covered(x, y)) << x << "," << y;
            }
            if (d >= 3) {
                EXPECT_FALSE(disc.covered(x, y)) << x << "," << y;
            }
        }
}

TEST(Stroke, NothingForZeroWidthOrASingularMatrix) {
    Path p;
    p.moveTo(2, 5).lineTo(12, 5);
    EXPECT_EQ(rt::strokeCoverage(p, Matrix{}, style(0), 20, 20).count(), 0);
    // Scaling by 0 squeezes the plane into a point and cannot be inverted; the result has to be an
    // empty mask.
    EXPECT_EQ(rt::strokeCoverage(p, Matrix::scaling(0, 0), style(2), 20, 20).count(), 0);
    EXPECT_TRUE(rt::strokePolygons(Path(), Matrix{}, style(2)).empty());
}

TEST(Stroke, SubpathsClosedFollowsFlatten) {
    Path p;
    p.moveTo(0, 0).lineTo(5, 0).close();               // closed
    p.moveTo(1, 1);                                    // a lone move gives no polygon
    p.moveTo(2, 2).quadTo(3, 3, 4, 2);                 // open, ended by the next move
    p.moveTo(6, 6).lineTo(7, 7).close().lineTo(8, 9);  // closed, then open from the start point
    // There must be one flag for each polygon that flatten returns, in the same order, so that the
    // two can be matched by index. Counting the lone move in one but not the other would shift the
    // flags after it. Drawing on after close() starts a new polygon at (6, 6), hence the fourth
    // entry.
    EXPECT_EQ(rt::subpathsClosed(p), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(p.flatten(Matrix{}).size(), 4u);
}

}  // namespace
