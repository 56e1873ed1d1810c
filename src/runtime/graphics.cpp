/*
 * Builds vector paths, turns them into polylines and measures the shapes made from them. A path is
 * two lists read in step: Move and Line own one point each, Quad two, Cubic three and Close none,
 * so the append methods and flatten must agree on these counts. Shapes are measured by the box
 * around each path's points, widened for strokes; layerInk caches one box per layer and inkBounds
 * joins them.
 */
#include "graphics.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace rt {

Path& Path::moveTo(double x, double y) {
    verbs.push_back(PathVerb::Move);
    points.push_back({x, y});
    return *this;
}
Path& Path::lineTo(double x, double y) {
    verbs.push_back(PathVerb::Line);
    points.push_back({x, y});
    return *this;
}
Path& Path::quadTo(double cx, double cy, double x, double y) {
    verbs.push_back(PathVerb::Quad);
    points.push_back({cx, cy});
    points.push_back({x, y});
    return *this;
}
Path& Path::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y) {
    verbs.push_back(PathVerb::Cubic);
    points.push_back({c1x, c1y});
    points.push_back({c2x, c2y});
    points.push_back({x, y});
    return *this;
}
Path& Path::close() {
    verbs.push_back(PathVerb::Close);
    return *this;
}
Path& Path::rect(double x, double y, double w, double h) {
    return moveTo(x, y).lineTo(x + w, y).lineTo(x + w, y + h).lineTo(x, y + h).close();
}

// Cubic approximation of a quarter ellipse.
static constexpr double kArcK = 0.5522847498307936;

// Starts at the rightmost point and goes round in four cubics that each end on an axis; kArcK
// times the radius is the distance from each end to its control point.
Path& Path::ellipse(double cx, double cy, double rx, double ry) {
    double kx = rx * kArcK, ky = ry * kArcK;
    moveTo(cx + rx, cy);
    cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    return close();
}

Path& Path::roundRect(double x, double y, double w, double h, double rx, double ry) {
    // Radii are held to half the side so that neighbouring corners cannot overlap: w = 20 with rx
    // = 15 uses 10, which leaves no straight part along the top and bottom.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    if (rx <= 0 || ry <= 0) return rect(x, y, w, h);
    double kx = rx * kArcK, ky = ry * kArcK;
    moveTo(x + rx, y);
    lineTo(x + w - rx, y);
    cubicTo(x + w - rx + kx, y, x + w, y + ry - ky, x + w, y + ry);
    lineTo(x + w, y + h - ry);
    cubicTo(x + w, y + h - ry + ky, x + w - rx + kx, y + h, x + w - rx, y + h);
    lineTo(x + rx, y + h);
    cubicTo(x + rx - kx, y + h, x, y + h - ry + ky, x, y + h - ry);
    lineTo(x, y + ry);
    cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
    return close();
}

// Control points count too, so the box can be larger than the curve: a quad from (0, 0) by way of
// (5, 10) to (10, 0) gives height 10, although the curve rises only to 5.
Rect Path::bounds() const {
    BoundsBuilder bb;
    for (const Point& p : points) bb.add(p);
    return bb.rect();
}

namespace {

// The more the curve bends, the more equal steps in t it gets, up to 64. For (0, 0), (5, 10), (10,
// 0) and tol 0.25, dd is 20, and the square root of 80 rounds up to 9 segments. p0 is not written,
// because the caller already has it in out.
void flattenQuad(std::vector<Point>& out, Point p0, Point p1, Point p2, double tol) {
    double dd = std::fabs(p0.x - 2 * p1.x + p2.x) + std::fabs(p0.y - 2 * p1.y + p2.y);
    int n = std::max(1, std::min(64, int(std::ceil(std::sqrt(dd / tol)))));
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        out.push_back({u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x, u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
    }
}

void flattenCubic(std::vector<Point>& out, Point p0, Point p1, Point p2, Point p3, double tol) {
    double d1 = std::fabs(p0.x - 2 * p1.x + p2.x) + std::fabs(p0.y - 2 * p1.y + p2.y);
    double d2 = std::fabs(p1.x - 2 * p2.x + p3.x) + std::fabs(p1.y - 2 * p2.y + p3.y);
    double dd = std::max(d1, d2) * 1.5;
    int n = std::max(1, std::min(96, int(std::ceil(std::sqrt(dd / tol)))));
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
    }
}

}  // namespace

// Control points are transformed before curves are split, so tolerance is in output units and a
// larger scale gives more segments.
std::vector<std::vector<Point>> Path::flatten(const Matrix& m, double tolerance) const {
    std::vector<std::vector<Point>> polys;
    std::vector<Point> cur;
    Point last{0, 0}, start{0, 0};
    size_t pi = 0;
    auto flush = [&] {
        // A run of one point has no segment and is dropped. The clear is still needed after the
        // move, since a moved-from vector has no guaranteed content.
        if (cur.size() > 1) polys.push_back(std::move(cur));
        cur.clear();
    };
    for (PathVerb v : verbs) {
        switch (v) {
            case PathVerb::Move:
                flush();
                last = start = m.apply(points[pi++]);
                cur.push_back(last);
                break;
            case PathVerb::Line:
                // After a Close no run is open, so drawing on without a Move begins again at the
                // closed run's start.
                if (cur.empty()) cur.push_back(last);
                last = m.apply(points[pi++]);
                cur.push_back(last);
                break;
            case PathVerb::Quad: {
                if (cur.empty()) cur.push_back(last);
                Point c1 = m.apply(points[pi]), e = m.apply(points[pi + 1]);
                pi += 2;
                flattenQuad(cur, last, c1, e, tolerance);
                last = e;
                break;
            }
            case PathVerb::Cubic: {
                if (cur.empty()) cur.push_back(last);
                Point c1 = m.apply(points[pi]), c2 = m.apply(points[pi + 1]), e = m.apply(points[pi + 2]);
                pi += 3;
                flattenCubic(cur, last, c1, c2, e, tolerance);
                last = e;
                break;
            }
            case PathVerb::Close:
                flush();
                last = start;
                break;
        }
    }
    flush();
    return polys;
}

Argb Paint::averageColor() const {
    // An empty stop list must be caught here, or the averages below would divide by zero.
    if (!gradientPaint || !gradient || gradient->stops.empty()) return color;
    unsigned a = 0, r = 0, g = 0, b = 0;
    for (const auto& s : gradient->stops) {
        a += alphaOf(s.color);
        r += redOf(s.color);
        g += greenOf(s.color);
        b += blueOf(s.color);
    }
    unsigned n = unsigned(gradient->stops.size());
    return argb(a / n, r / n, g / n, b / n);
}

Rect ShapeData::bounds() const {
    Rect out;
    for (const auto& l : layers) {
        Rect r = l.path.bounds();
        if (l.stroked) {
            // Half the stroke lies outside the path: width 4 around a 10 by 10 box at the origin
            // gives -2, -2, 14, 14.
            double h = l.strokeStyle.width / 2;
            r = {r.x - h, r.y - h, r.width + 2 * h, r.height + 2 * h};
        }
        if (r.width == 0 && r.height == 0) continue;
        out = out.isEmpty() ? r : out.united(r);
    }
    return out;
}

// Computed on the first call and then kept, so later changes to layers show only if layerInkKnown_
// is cleared. Layers that paint nothing still get an empty entry, which keeps the indexes equal to
// those of layers.
const std::vector<Rect>& ShapeData::layerInk() const {
    if (layerInkKnown_) return layerInk_;
    layerInk_.clear();
    layerInk_.reserve(layers.size());
    for (const auto& l : layers) {
        if ((!l.filled && !l.stroked) || l.path.points.empty()) {
            layerInk_.push_back({});
            continue;
        }
        Rect r = l.path.bounds();
        if (l.stroked) {
            const StrokeStyle& st = l.strokeStyle;
            // Reach is how many half widths the stroke can extend from a point. Miter tips go up
            // to the miter limit and square cap corners to the square root of 2, rounded up here;
            // width 4 with a miter limit of 3 widens each side by 6.
            double reach = 1;
            if (st.join == LineJoin::Miter) reach = std::max(reach, st.miterLimit);
            if (st.cap == LineCap::Square) reach = std::max(reach, 1.4143);
            double h = std::fabs(st.width) / 2 * reach;
            r = {r.x - h, r.y - h, r.width + 2 * h, r.height + 2 * h};
        }
        layerInk_.push_back(r);
    }
    layerInkKnown_ = true;
    return layerInk_;
}

Rect ShapeData::inkBounds() const {
    BoundsBuilder bb;
    const auto& ink = layerInk();
    // The test repeats the one in layerInk so that its empty placeholders do not pull the box to
    // the origin.
    for (std::size_t i = 0; i < ink.size(); ++i)
        if ((layers[i].filled || layers[i].stroked) && !layers[i].path.points.empty()) bb.add(ink[i]);
    return bb.rect();
}

// Ids count up from 1, and the atomic counter keeps them distinct when several threads ask at
// once.
std::uint64_t Image::nextId() {
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}

}  // namespace rt
