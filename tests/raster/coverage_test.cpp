// Fill coverage: which pixel centres a polygon covers, exactly.
#include "runtime/raster/coverage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "raster/raster_fixtures.h"

namespace {

using raster_fixtures::columnsCovered;
using raster_fixtures::rowsCovered;
using rt::CoverageMask;
using rt::FillRule;
using rt::Matrix;
using rt::Path;
using rt::Point;

struct RectCase {
    const char* name;
    double x, y, w, h;
    int count;
    int firstCol, lastCol, firstRow, lastRow;
};

class RectCoverage : public ::testing::TestWithParam<RectCase> {};

TEST_P(RectCoverage, CoversPixelsWhoseCentresLieInside) {
    const RectCase& c = GetParam();
    CoverageMask m = rt::fillCoverage(Path().rect(c.x, c.y, c.w, c.h), Matrix{}, FillRule::NonZero, 40, 40);
    EXPECT_EQ(m.count(), c.count);
    if (c.count > 0) {
        EXPECT_EQ(columnsCovered(m), (std::pair<int, int>{c.firstCol, c.lastCol}));
        EXPECT_EQ(rowsCovered(m), (std::pair<int, int>{c.firstRow, c.lastRow}));
    }
}

// A centre on the left or top edge is inside, on the right or bottom edge outside,
// so a rectangle of whole width and height always covers width x height pixels.
INSTANTIATE_TEST_SUITE_P(Rects, RectCoverage,
                         ::testing::Values(RectCase{"integer", 0, 0, 10, 10, 100, 0, 9, 0, 9},
                                           RectCase{"offset", 3, 7, 10, 10, 100, 3, 12, 7, 16},
                                           RectCase{"half_pixel", 0.5, 0.5, 10, 10, 100, 0, 9, 0, 9},
                                           RectCase{"just_before_centre", 0.4, 0.4, 10, 10, 100, 0, 9, 0, 9},
                                           RectCase{"just_after_centre", 0.6, 0.6, 10, 10, 100, 1, 10, 1, 10},
                                           RectCase{"half_wider", 0.25, 0, 10.5, 3, 33, 0, 10, 0, 2},
                                           RectCase{"thinner_than_a_pixel", 2.6, 2.6, 0.8, 0.8, 0, 0, 0, 0, 0},
                                           RectCase{"thin_across_a_centre", 2.4, 2.4, 0.2, 0.2, 1, 2, 2, 2, 2},
                                           RectCase{"partly_off_the_grid", -5, -5, 10, 10, 25, 0, 4, 0, 4},
                                           RectCase{"past_the_far_corner", 35, 38, 10, 10, 10, 35, 39, 38, 39},
                                           RectCase{"huge", -1e9, -1e9, 2e9, 2e9, 1600, 0, 39, 0, 39},
                                           RectCase{"outside", 50, 0, 10, 10, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Coverage, TriangleCoversCentresStrictlyInsideItsDiagonal) {
    Path p;
    p.moveTo(0, 0).lineTo(10, 0).lineTo(0, 10).close();
    CoverageMask m = rt::fillCoverage(p, Matrix{}, FillRule::NonZero, 20, 20);
    // Centres (x + 0.5, y + 0.5) with x + y + 1 < 10; those on the diagonal lie on a right edge.
    EXPECT_EQ(m.count(), 45);
    EXPECT_TRUE(m.covered(8, 0));
    EXPECT_FALSE(m.covered(9, 0));
    EXPECT_TRUE(m.covered(4, 4));
    EXPECT_FALSE(m.covered(5, 4));
}

TEST(Coverage, TrianglesSharingAnEdgeCoverEachPixelOnce) {
    // Centres lie on the shared diagonal; each must go to exactly one side.
    Path a, b;
    a.moveTo(0, 0).lineTo(16, 0).lineTo(0, 16).close();
    b.moveTo(16, 0).lineTo(16, 16).lineTo(0, 16).close();
    CoverageMask ma = rt::fillCoverage(a, Matrix{}, FillRule::NonZero, 16, 16);
    CoverageMask mb = rt::fillCoverage(b, Matrix{}, FillRule::NonZero, 16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_NE(ma.covered(x, y), mb.covered(x, y)) << x << "," << y;
}

TEST(Coverage, OverlappingRectsInOnePathByRule) {
    Path p;
    p.rect(0, 0, 10, 10).rect(5, 5, 10, 10);
    CoverageMask nonzero = rt::fillCoverage(p, Matrix{}, FillRule::NonZero, 20, 20);
    CoverageMask evenOdd = rt::fillCoverage(p, Matrix{}, FillRule::EvenOdd, 20, 20);
    EXPECT_EQ(nonzero.count(), 175);
    EXPECT_EQ(evenOdd.count(), 150);
    EXPECT_TRUE(nonzero.covered(7, 7));
    EXPECT_FALSE(evenOdd.covered(7, 7));
    EXPECT_TRUE(evenOdd.covered(2, 2));
    EXPECT_TRUE(evenOdd.covered(12, 12));
}

TEST(Coverage, ReversedInnerRectIsAHoleUnderBothRules) {
    Path p;
    p.rect(0, 0, 10, 10);
    p.moveTo(2, 2).lineTo(2, 8).lineTo(8, 8).lineTo(8, 2).close();
    for (FillRule rule : {FillRule::NonZero, FillRule::EvenOdd}) {
        CoverageMask m = rt::fillCoverage(p, Matrix{}, rule, 12, 12);
        EXPECT_EQ(m.count(), 100 - 36);
        EXPECT_FALSE(m.covered(5, 5));
    }
}

TEST(Coverage, StarCentreFilledOnlyByNonZero) {
    Path star = raster_fixtures::pentagram(20, 20, 18);
    CoverageMask nonzero = rt::fillCoverage(star, Matrix{}, FillRule::NonZero, 40, 40);
    CoverageMask evenOdd = rt::fillCoverage(star, Matrix{}, FillRule::EvenOdd, 40, 40);
    EXPECT_TRUE(nonzero.covered(20, 20));
    EXPECT_FALSE(evenOdd.covered(20, 20));
    // The points are filled under both rules.
    EXPECT_TRUE(nonzero.covered(20, 4));
    EXPECT_TRUE(evenOdd.covered(20, 4));
    // Even-odd drops exactly the inner pentagon.
    int onlyNonZero = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            EXPECT_FALSE(evenOdd.covered(x, y) && !nonzero.covered(x, y));
            onlyNonZero += nonzero.covered(x, y) && !evenOdd.covered(x, y);
        }
    EXPECT_GT(onlyNonZero, 50);
}

TEST(Coverage, MatrixMapsThePath) {
    Matrix m = Matrix::translation(4, 6) * Matrix::scaling(2, 3);
    CoverageMask c = rt::fillCoverage(Path().rect(0, 0, 5, 5), m, FillRule::NonZero, 40, 40);
    EXPECT_EQ(c.count(), 10 * 15);
    EXPECT_EQ(columnsCovered(c), (std::pair<int, int>{4, 13}));
    EXPECT_EQ(rowsCovered(c), (std::pair<int, int>{6, 20}));
}

TEST(Coverage, FarAwayVerticesAreClippedNotOverflowed) {
    for (double far : {1e6, 3e7, 1e9, 7e11, 1e14}) {
        // Inside the grid, the half-plane y > x; the third edge crosses the rows far to the left.
        Path p;
        p.moveTo(-far, -far).lineTo(far, far).lineTo(-far + 3, far).close();
        CoverageMask m = rt::fillCoverage(p, Matrix{}, FillRule::NonZero, 40, 40);
        // Centres on the diagonal lie on its right edge.
        EXPECT_EQ(m.count(), 40 * 39 / 2) << far;
        EXPECT_TRUE(m.covered(0, 39)) << far;
        EXPECT_FALSE(m.covered(39, 0)) << far;
        EXPECT_FALSE(m.covered(20, 20)) << far;
    }
}

TEST(Coverage, PolygonsAddedInAnyOrderGiveTheSameMask) {
    std::vector<std::vector<Point>> polys = {
        {{1, 1}, {15.3, 2.2}, {9.7, 14.1}}, {{3.3, 3.1}, {12.2, 5.5}, {4.4, 17.9}, {18.1, 11.6}}, {{0, 9}, {19, 9.5}}};
    rt::CoverageRasterizer forward(20, 20), backward(20, 20);
    for (const auto& p : polys) forward.addPolygon(p);
    for (auto it = polys.rbegin(); it != polys.rend(); ++it) backward.addPolygon(*it);
    CoverageMask a = forward.resolve(FillRule::EvenOdd), b = backward.resolve(FillRule::EvenOdd);
    EXPECT_GT(a.count(), 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_EQ(a.covered(x, y), b.covered(x, y));
}

// Each pixel decided on its own from the snapped vertices, in exact integers:
// an edge changes the winding of a pixel whose centre lies at or right of
// where the edge crosses the centre's row (a vertex belongs to the edge below
// it). The rasteriser steps from row to row; this divides afresh per pixel.
int exactWinding(const std::vector<Point>& poly, int px, int py) {
    constexpr std::int64_t kSub = 256, kHalf = 128;
    auto snap = [](double v) { return std::int64_t(std::floor(v * double(kSub) + 0.5)); };
    const std::int64_t xc = px * kSub + kHalf, yc = py * kSub + kHalf;
    int winding = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        std::int64_t x0 = snap(poly[i].x), y0 = snap(poly[i].y);
        std::int64_t x1 = snap(poly[(i + 1) % poly.size()].x), y1 = snap(poly[(i + 1) % poly.size()].y);
        int dir = 1;
        if (y0 == y1) continue;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
            dir = -1;
        }
        if (yc < y0 || yc >= y1) continue;
        if ((xc - x0) * (y1 - y0) >= (yc - y0) * (x1 - x0)) winding += dir;
    }
    return winding;
}

TEST(Coverage, SteppedCrossingsEqualAnExactTestOfEveryPixel) {
    std::mt19937 rng(7);
    // Within the margin the rasteriser keeps unclipped: the vertices are its own.
    std::uniform_real_distribution<double> coord(-2, 42);
    for (int run = 0; run < 200; ++run) {
        std::vector<Point> poly(3 + rng() % 6);
        // Half the runs on a grid of quarter pixels, where edges cross pixel centres exactly.
        auto pick = [&] { return run % 2 ? std::round(coord(rng) * 4) / 4 : coord(rng); };
        for (Point& p : poly) p = {pick(), pick()};
        rt::CoverageRasterizer r(40, 40);
        r.addPolygon(poly);
        CoverageMask m = r.resolve(FillRule::NonZero);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(m.covered(x, y), exactWinding(poly, x, y) != 0) << "run " << run << " at " << x << "," << y;
    }
}

TEST(Coverage, ResolveStartsAfresh) {
    rt::CoverageRasterizer r(10, 10);
    r.addPolygons(Path().rect(0, 0, 5, 5).flatten(Matrix{}));
    CoverageMask m = r.resolve(FillRule::NonZero);
    EXPECT_EQ(m.count(), 25);
    r.addPolygons(Path().rect(6, 6, 2, 2).flatten(Matrix{}));
    r.resolve(FillRule::NonZero, m);
    EXPECT_EQ(m.count(), 4);
    EXPECT_FALSE(m.covered(0, 0));
}

TEST(Coverage, NonFiniteOrDegeneratePolygonsCoverNothing) {
    rt::CoverageRasterizer r(10, 10);
    r.addPolygon({{0, 0}, {std::nan(""), 5}, {5, 5}});
    r.addPolygon({{0, 0}, {10, 10}});
    r.addPolygon({{0, 0}, {5, 5}, {10, 10}});
    EXPECT_EQ(r.resolve(FillRule::NonZero).count(), 0);
}

// Winding number of a point, counted with doubles; used away from edges only.
int referenceWinding(const std::vector<Point>& poly, Point p) {
    int w = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Point a = poly[i], b = poly[(i + 1) % poly.size()];
        double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
        if (a.y <= p.y && b.y > p.y && side > 0) ++w;
        if (a.y > p.y && b.y <= p.y && side < 0) --w;
    }
    return w;
}

double distanceToEdges(const std::vector<Point>& poly, Point p) {
    double best = 1e300;
    for (size_t i = 0; i < poly.size(); ++i) {
        Point a = poly[i], b = poly[(i + 1) % poly.size()];
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
    }
    return best;
}

TEST(Coverage, MatchesAPointInPolygonTestOnRandomPolygons) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> coord(-8, 40);
    const int size = 32;
    for (int round = 0; round < 200; ++round) {
        std::vector<Point> poly(3 + rng() % 8);
        for (Point& q : poly) q = {coord(rng), coord(rng)};
        rt::CoverageRasterizer r(size, size);
        r.addPolygon(poly);
        CoverageMask nonzero = r.resolve(FillRule::NonZero);
        r.addPolygon(poly);
        CoverageMask evenOdd = r.resolve(FillRule::EvenOdd);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                Point centre{x + 0.5, y + 0.5};
                if (distanceToEdges(poly, centre) < 0.01) continue;  // snapping may decide either way
                int w = referenceWinding(poly, centre);
                ASSERT_EQ(nonzero.covered(x, y), w != 0) << "round " << round << " at " << x << "," << y;
                ASSERT_EQ(evenOdd.covered(x, y), (w & 1) != 0) << "round " << round << " at " << x << "," << y;
            }
    }
}

}  // namespace
