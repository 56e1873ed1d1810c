#include "runtime/raster/stroke_outline.h"

#include <algorithm>
#include <cmath>

#include "runtime/raster/fp_contract.h"

// Only +, -, *, / and sqrt are used below: IEEE rounds them the same on every
// host, where sin and cos differ between maths libraries.

namespace rt {

namespace {

Point add(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
Point sub(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
Point mul(Point a, double k) { return {a.x * k, a.y * k}; }
double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
Point normalLeft(Point d) { return {-d.y, d.x}; }
Point unit(Point v) {
    double len = std::sqrt(dot(v, v));
    return len > 0 ? Point{v.x / len, v.y / len} : Point{0, 0};
}

// Largest factor by which `m` stretches any direction.
double maxStretch(const Matrix& m) {
    double p = (m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d) / 2;
    double q = (m.a * m.a + m.b * m.b - m.c * m.c - m.d * m.d) / 2;
    double r = m.a * m.c + m.b * m.d;
    return std::sqrt(p + std::sqrt(q * q + r * r));
}

class OutlineBuilder {
public:
    OutlineBuilder(const Matrix& m, const StrokeStyle& style, double localTolerance)
        : m_(m), style_(style), half_(style.width / 2), tol_(localTolerance) {}

    void subpath(std::vector<Point> pts, bool closed) {
        std::vector<Point> p;
        for (const Point& q : pts)
            if (p.empty() || q.x != p.back().x || q.y != p.back().y) p.push_back(q);
        if (closed && p.size() > 1 && p.front().x == p.back().x && p.front().y == p.back().y) p.pop_back();
        if (p.size() == 1) {
            zeroLength(p[0]);
            return;
        }
        const size_t n = p.size();
        const size_t segments = closed ? n : n - 1;
        for (size_t i = 0; i < segments; ++i) segment(p[i], p[(i + 1) % n]);
        if (closed) {
            for (size_t i = 0; i < n; ++i) join(p[(i + n - 1) % n], p[i], p[(i + 1) % n]);
        } else {
            for (size_t i = 1; i + 1 < n; ++i) join(p[i - 1], p[i], p[i + 1]);
            cap(p[0], unit(sub(p[0], p[1])));
            cap(p[n - 1], unit(sub(p[n - 1], p[n - 2])));
        }
    }

    std::vector<std::vector<Point>> take() { return std::move(out_); }

private:
    // Adds a simple polygon given in path coordinates, turned to positive area.
    void emit(std::vector<Point> poly) {
        double area = 0;
        for (size_t i = 0; i < poly.size(); ++i) area += cross(poly[i], poly[(i + 1) % poly.size()]);
        if (!(std::fabs(area) > 1e-12 * half_ * half_)) return;
        if (area < 0) std::reverse(poly.begin(), poly.end());
        for (Point& q : poly) q = m_.apply(q);
        out_.push_back(std::move(poly));
    }

    void segment(Point a, Point b) {
        Point off = mul(normalLeft(unit(sub(b, a))), half_);
        emit({add(a, off), add(b, off), sub(b, off), sub(a, off)});
    }

    // How many times an arc of cosine `cosAngle` must be halved before each
    // piece's chord stays within the tolerance of the circle.
    int arcDepth(double cosAngle) const {
        double cosHalf = std::sqrt(std::max(0.0, (1 + cosAngle) / 2));
        int depth = 0;
        while (depth < 10 && half_ * (1 - cosHalf) > tol_) {
            cosHalf = std::sqrt((1 + cosHalf) / 2);
            ++depth;
        }
        return depth;
    }

    // Points strictly between unit directions u and v (less than half a turn apart).
    void arcBetween(std::vector<Point>& poly, Point centre, Point u, Point v, int depth) const {
        if (depth <= 0) return;
        Point mid = unit(add(u, v));
        arcBetween(poly, centre, u, mid, depth - 1);
        poly.push_back(add(centre, mul(mid, half_)));
        arcBetween(poly, centre, mid, v, depth - 1);
    }

    // From u through `mid` to v, ends excluded; `mid` halves the arc.
    void arcThrough(std::vector<Point>& poly, Point centre, Point u, Point mid, Point v) const {
        int depth = std::max(0, arcDepth(dot(u, mid)));
        arcBetween(poly, centre, u, mid, depth);
        poly.push_back(add(centre, mul(mid, half_)));
        arcBetween(poly, centre, mid, v, depth);
    }

    void join(Point prev, Point p, Point next) {
        Point d0 = unit(sub(p, prev)), d1 = unit(sub(next, p));
        double turn = cross(d0, d1);
        if (turn == 0 && dot(d0, d1) > 0) return;  // straight on
        // The join fills the gap on the outside of the turn.
        double side = turn > 0 ? -1 : 1;
        Point u = mul(normalLeft(d0), side), v = mul(normalLeft(d1), side);
        Point o0 = add(p, mul(u, half_)), o1 = add(p, mul(v, half_));
        switch (style_.join) {
            case LineJoin::Round: {
                Point mid = dot(u, v) > -1 ? unit(add(u, v)) : d0;
                if (mid.x == 0 && mid.y == 0) mid = d0;
                std::vector<Point> fan{p, o0};
                arcThrough(fan, p, u, mid, v);
                fan.push_back(o1);
                emit(std::move(fan));
                return;
            }
            case LineJoin::Miter: {
                Point sum = add(u, v);
                double len2 = dot(sum, sum);
                // The miter reaches 2 / |u + v| half-widths out; past the limit it is cut to a bevel.
                if (len2 > 0 && 2 <= style_.miterLimit * std::sqrt(len2)) {
                    Point tip = add(p, mul(sum, 2 * half_ / len2));
                    emit({p, o0, tip, o1});
                    return;
                }
                break;
            }
            case LineJoin::Bevel:
                break;
        }
        emit({p, o0, o1});
    }

    // `out` points away from the line, beyond the end point `p`.
    void cap(Point p, Point out) {
        Point n = normalLeft(out);
        switch (style_.cap) {
            case LineCap::Butt:
                return;
            case LineCap::Square: {
                Point a = add(p, mul(n, half_)), b = sub(p, mul(n, half_)), ext = mul(out, half_);
                emit({a, add(a, ext), add(b, ext), b});
                return;
            }
            case LineCap::Round: {
                std::vector<Point> fan{p, add(p, mul(n, half_))};
                arcThrough(fan, p, n, out, mul(n, -1));
                fan.push_back(sub(p, mul(n, half_)));
                emit(std::move(fan));
                return;
            }
        }
    }

    // A sub-path of zero length: a disc for round caps, a square for square caps.
    void zeroLength(Point p) {
        if (style_.cap == LineCap::Butt) return;
        if (style_.cap == LineCap::Square) {
            emit({{p.x - half_, p.y - half_},
                  {p.x + half_, p.y - half_},
                  {p.x + half_, p.y + half_},
                  {p.x - half_, p.y + half_}});
            return;
        }
        const Point east{1, 0}, south{0, 1}, west{-1, 0}, north{0, -1};
        std::vector<Point> disc{add(p, mul(east, half_))};
        arcThrough(disc, p, east, south, west);
        disc.push_back(add(p, mul(west, half_)));
        arcThrough(disc, p, west, north, east);
        emit(std::move(disc));
    }

    Matrix m_;
    StrokeStyle style_;
    double half_;
    double tol_;
    std::vector<std::vector<Point>> out_;
};

}  // namespace

std::vector<bool> subpathsClosed(const Path& path) {
    // Mirrors Path::flatten: a sub-path gives a polygon once it has a segment,
    // and ends at the next move, a close or the end of the path.
    std::vector<bool> closed;
    bool hasSegment = false;
    for (PathVerb v : path.verbs) {
        switch (v) {
            case PathVerb::Move:
                if (hasSegment) closed.push_back(false);
                hasSegment = false;
                break;
            case PathVerb::Line:
            case PathVerb::Quad:
            case PathVerb::Cubic:
                hasSegment = true;
                break;
            case PathVerb::Close:
                if (hasSegment) closed.push_back(true);
                hasSegment = false;
                break;
        }
    }
    if (hasSegment) closed.push_back(false);
    return closed;
}

std::vector<std::vector<Point>> strokePolygons(const Path& path, const Matrix& m, const StrokeStyle& style,
                                               double tolerance) {
    double stretch = maxStretch(m);
    if (!(style.width > 0) || !(stretch > 0) || !std::isfinite(stretch) || !(tolerance > 0)) return {};
    double localTolerance = tolerance / stretch;
    auto polys = path.flatten(Matrix{}, localTolerance);
    auto closed = subpathsClosed(path);
    OutlineBuilder builder(m, style, localTolerance);
    for (size_t i = 0; i < polys.size(); ++i) builder.subpath(std::move(polys[i]), i < closed.size() && closed[i]);
    return builder.take();
}

CoverageMask strokeCoverage(const Path& path, const Matrix& m, const StrokeStyle& style, int width, int height) {
    CoverageRasterizer r(width, height);
    r.addPolygons(strokePolygons(path, m, style));
    return r.resolve(FillRule::NonZero);
}

}  // namespace rt
