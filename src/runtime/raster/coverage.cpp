#include "runtime/raster/coverage.h"

#include <algorithm>
#include <cmath>

#include "runtime/raster/fp_contract.h"

namespace rt {

namespace {

constexpr std::int64_t kSub = 256;        // sub-pixel steps per pixel
constexpr std::int64_t kHalf = kSub / 2;  // a pixel centre's offset
// Polygons are clipped to the grid grown by this margin before snapping,
// which keeps every product of the crossing test far inside 64 bits.
constexpr double kClipMargin = 2;

// Smallest integer >= a / b for b > 0 (C++ division truncates toward zero).
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return a / b + ((a % b != 0 && a > 0) ? 1 : 0); }

std::int64_t snap(double v) { return std::int64_t(std::floor(v * double(kSub) + 0.5)); }

// Sutherland-Hodgman against one side of the box. Clipping to a convex
// region keeps the winding number of every point inside the region, which
// is all the rasteriser looks at.
template <typename Inside, typename Cross>
std::vector<Point> clipSide(const std::vector<Point>& in, Inside inside, Cross cross) {
    std::vector<Point> out;
    size_t n = in.size();
    out.reserve(n + 4);
    for (size_t i = 0; i < n; ++i) {
        Point a = in[i], b = in[(i + 1) % n];
        bool ina = inside(a), inb = inside(b);
        if (ina) out.push_back(a);
        if (ina != inb) out.push_back(cross(a, b));
    }
    return out;
}

Point crossX(Point a, Point b, double x) {
    double t = (x - a.x) / (b.x - a.x);
    return {x, a.y + t * (b.y - a.y)};
}
Point crossY(Point a, Point b, double y) {
    double t = (y - a.y) / (b.y - a.y);
    return {a.x + t * (b.x - a.x), y};
}

std::vector<Point> clipToBox(std::vector<Point> p, double x0, double y0, double x1, double y1) {
    p = clipSide(
        p, [&](Point q) { return q.x >= x0; }, [&](Point a, Point b) { return crossX(a, b, x0); });
    p = clipSide(
        p, [&](Point q) { return q.x <= x1; }, [&](Point a, Point b) { return crossX(a, b, x1); });
    p = clipSide(
        p, [&](Point q) { return q.y >= y0; }, [&](Point a, Point b) { return crossY(a, b, y0); });
    p = clipSide(
        p, [&](Point q) { return q.y <= y1; }, [&](Point a, Point b) { return crossY(a, b, y1); });
    return p;
}

}  // namespace

CoverageMask::CoverageMask(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), cells_(size_t(width_) * size_t(height_), 0) {}

void CoverageMask::set(int x, int y, bool on) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    cells_[size_t(y) * size_t(width_) + size_t(x)] = on ? 1 : 0;
    if (!on) return;
    if (rowBegin_ >= rowEnd_) {
        rowBegin_ = y;
        rowEnd_ = y + 1;
    } else {
        rowBegin_ = std::min(rowBegin_, y);
        rowEnd_ = std::max(rowEnd_, y + 1);
    }
}

int CoverageMask::count() const {
    int n = 0;
    for (int y = rowBegin_; y < rowEnd_; ++y) {
        const std::uint8_t* r = row(y);
        for (int x = 0; x < width_; ++x) n += r[x];
    }
    return n;
}

void CoverageMask::clear() {
    std::fill(cells_.begin(), cells_.end(), 0);
    rowBegin_ = rowEnd_ = 0;
}

CoverageRasterizer::CoverageRasterizer(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)) {}

void CoverageRasterizer::addPolygons(const std::vector<std::vector<Point>>& polygons) {
    for (const auto& p : polygons) addPolygon(p);
}

void CoverageRasterizer::addPolygon(const std::vector<Point>& polygon) {
    if (polygon.size() < 3 || width_ == 0 || height_ == 0) return;
    double minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
    for (const Point& p : polygon) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Entirely above, below or right of the grid: crosses no pixel centre's row or lies right of all.
    if (maxY <= 0 || minY >= height_ || minX >= width_) return;
    const double bx0 = -kClipMargin, by0 = -kClipMargin;
    const double bx1 = width_ + kClipMargin, by1 = height_ + kClipMargin;
    const bool inBox = minX >= bx0 && maxX <= bx1 && minY >= by0 && maxY <= by1;
    std::vector<Point> clipped;
    if (!inBox) clipped = clipToBox(polygon, bx0, by0, bx1, by1);
    const std::vector<Point>& use = inBox ? polygon : clipped;
    size_t n = use.size();
    if (n < 3) return;
    std::int64_t firstX = snap(use[0].x), firstY = snap(use[0].y);
    std::int64_t px = firstX, py = firstY;
    for (size_t i = 1; i <= n; ++i) {
        std::int64_t qx = i < n ? snap(use[i].x) : firstX;
        std::int64_t qy = i < n ? snap(use[i].y) : firstY;
        addFixedEdge(px, py, qx, qy);
        px = qx;
        py = qy;
    }
}

void CoverageRasterizer::addFixedEdge(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    if (y0 == y1) return;
    std::int32_t dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    // Rows whose centre line y*kSub + kHalf lies in [y0, y1): a vertex belongs to the edge below it.
    std::int64_t rowA = std::max<std::int64_t>(0, ceilDiv(y0 - kHalf, kSub));
    std::int64_t rowB = std::min<std::int64_t>(height_, ceilDiv(y1 - kHalf, kSub));
    if (rowA >= rowB) return;
    const std::int64_t dx = x1 - x0, dy = y1 - y0;
    // First column whose centre lies at or right of the crossing of row's
    // centre line yc: (col*kSub + kHalf - x0) * dy >= (yc - y0) * dx, that is
    // col = ceil(n / d) with n = (yc - y0) * dx + (x0 - kHalf) * dy, d = kSub * dy.
    // n grows by kSub * dx a row: the quotient and its remainder are carried
    // from row to row instead of dividing again, with the same exact result.
    const std::int64_t d = kSub * dy;
    const std::int64_t n0 = (rowA * kSub + kHalf - y0) * dx + (x0 - kHalf) * dy;
    std::int64_t col = ceilDiv(n0, d);
    std::int64_t rest = col * d - n0;  // in [0, d)
    const std::int64_t stepN = kSub * dx;
    std::int64_t stepQ = stepN / d, stepR = stepN % d;
    if (stepR < 0) {  // a floor division: the step's remainder in [0, d)
        --stepQ;
        stepR += d;
    }
    for (std::int64_t row = rowA; row < rowB; ++row) {
        const std::int64_t c = std::clamp<std::int64_t>(col, 0, width_);
        if (c < width_) crossings_.push_back({std::int32_t(row), std::int32_t(c), dir});
        col += stepQ;
        if (stepR > rest) {
            ++col;
            rest += d - stepR;
        } else {
            rest -= stepR;
        }
    }
}

void CoverageRasterizer::resolveSpans(FillRule rule, std::vector<CoverageSpan>& out) {
    out.clear();
    // By row first (counting, since rows are few and known), then by column
    // within each row, which holds only a few crossings.
    rowStart_.assign(size_t(height_) + 1, 0);
    for (const Crossing& c : crossings_) ++rowStart_[size_t(c.row) + 1];
    for (int r = 0; r < height_; ++r) rowStart_[size_t(r) + 1] += rowStart_[size_t(r)];
    sorted_.resize(crossings_.size());
    {
        std::vector<std::uint32_t>& next = rowFill_;
        next.assign(rowStart_.begin(), rowStart_.end() - 1);
        for (const Crossing& c : crossings_) sorted_[next[size_t(c.row)]++] = c;
    }
    for (int r = 0; r < height_; ++r) {
        auto first = sorted_.begin() + std::ptrdiff_t(rowStart_[size_t(r)]);
        auto last = sorted_.begin() + std::ptrdiff_t(rowStart_[size_t(r) + 1]);
        for (auto i = first; i != last; ++i)  // insertion: a row holds a handful
            for (auto j = i; j != first && (j - 1)->col > j->col; --j) std::iter_swap(j, j - 1);
    }
    crossings_.swap(sorted_);
    auto inside = [rule](std::int32_t winding) { return rule == FillRule::EvenOdd ? (winding & 1) != 0 : winding != 0; };
    for (size_t i = 0; i < crossings_.size();) {
        const std::int32_t row = crossings_[i].row;
        std::int32_t winding = 0;
        while (i < crossings_.size() && crossings_[i].row == row) {
            const std::int32_t col = crossings_[i].col;
            while (i < crossings_.size() && crossings_[i].row == row && crossings_[i].col == col)
                winding += crossings_[i++].dir;
            if (!inside(winding)) continue;
            // Covered from here to the next crossing of the row (or its end).
            const std::int32_t end = i < crossings_.size() && crossings_[i].row == row ? crossings_[i].col : width_;
            if (!out.empty() && out.back().y == row && out.back().x1 == col)
                out.back().x1 = end;
            else
                out.push_back({row, col, end});
        }
    }
    crossings_.clear();
}

void CoverageRasterizer::resolve(FillRule rule, CoverageMask& out) {
    if (out.width_ != width_ || out.height_ != height_) {
        out = CoverageMask(width_, height_);
    } else {
        // Only the rows the last use touched can hold covered pixels.
        for (int y = out.rowBegin_; y < out.rowEnd_; ++y)
            std::fill_n(out.cells_.begin() + std::ptrdiff_t(size_t(y) * size_t(width_)), width_, 0);
    }
    std::vector<CoverageSpan> spans;
    resolveSpans(rule, spans);
    for (const CoverageSpan& sp : spans)
        std::fill_n(out.cells_.begin() + std::ptrdiff_t(size_t(sp.y) * size_t(width_) + size_t(sp.x0)), sp.x1 - sp.x0,
                    std::uint8_t(1));
    out.rowBegin_ = spans.empty() ? 0 : spans.front().y;
    out.rowEnd_ = spans.empty() ? 0 : spans.back().y + 1;
}

CoverageMask CoverageRasterizer::resolve(FillRule rule) {
    CoverageMask m;
    resolve(rule, m);
    return m;
}

CoverageMask fillCoverage(const Path& path, const Matrix& m, FillRule rule, int width, int height) {
    CoverageRasterizer r(width, height);
    r.addPolygons(path.flatten(m));
    return r.resolve(rule);
}

}  // namespace rt
