/*
 * Turns shape attributes into rt::Path values and measures paths. rectPath() and polyPath() build
 * paths from attributes that are already split out or still text, while exactBounds() walks the
 * verbs of a finished path, solving for the points where a curve turns, with cubicExtrema() doing
 * that for one axis of a cubic.
 */
#include "basic_shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "import_error.h"
#include "number_scanner.h"

namespace svg {

rt::Path rectPath(double x, double y, double width, double height, std::optional<double> rx, std::optional<double> ry) {
    // A missing radius is copied from the other before either is clamped, so each is limited by
    // its own side: a 100 by 20 rectangle with rx = 30 alone gets radii 30 and 10. If either ends
    // up zero the corners are square.
    double rxv = rx ? *rx : (ry ? *ry : 0);
    double ryv = ry ? *ry : rxv;
    rxv = std::min(rxv, width / 2);
    ryv = std::min(ryv, height / 2);
    rt::Path p;
    if (rxv > 0 && ryv > 0) return p.roundRect(x, y, width, height, rxv, ryv);
    return p.rect(x, y, width, height);
}

rt::Path polyPath(std::string_view points, bool closed) {
    NumberScanner s(points);
    std::vector<double> v;
    while (!s.atEnd()) {
        v.push_back(s.number());
        s.skipSeparator();
    }
    // Must come before the loop below, which reads v[i + 1] for each even i.
    if (v.size() % 2 != 0) throw ValueError("points has an odd number of coordinates");
    rt::Path p;
    for (size_t i = 0; i < v.size(); i += 2) {
        if (i == 0)
            p.moveTo(v[0], v[1]);
        else
            p.lineTo(v[i], v[i + 1]);
    }
    // With no points there is no subpath to close, and the path stays empty.
    if (closed && !v.empty()) p.close();
    return p;
}

namespace {

// Adds the extrema of one coordinate of a cubic with controls p0..p3.
void cubicExtrema(double p0, double p1, double p2, double p3, std::vector<double>& ts) {
    // Derivative / 3: a t^2 + b t + c
    double a = -p0 + 3 * p1 - 3 * p2 + p3;
    double b = 2 * (p0 - 2 * p1 + p2);
    double c = p1 - p0;
    // The quadratic has degenerated to a line, and dividing by a would blow up. Controls 0, 10,
    // 10, 0 give a = 0, b = -20, c = 10 and so t = 0.5, where the curve reaches 7.5. With b near
    // zero as well there is no turning point to add.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) ts.push_back(-c / b);
        return;
    }
    double disc = b * b - 4 * a * c;
    // No real root means this coordinate doesn't turn. Roots outside the curve are still added,
    // and the caller filters them.
    if (disc < 0) return;
    double r = std::sqrt(disc);
    ts.push_back((-b + r) / (2 * a));
    ts.push_back((-b - r) / (2 * a));
}

}  // namespace

rt::Rect exactBounds(const rt::Path& path) {
    rt::BoundsBuilder bb;
    rt::Point last{0, 0}, start{0, 0};
    // Index of the next unread point. Each verb must advance it by exactly the points it owns
    // (one, one, two, three, none), or the verbs after it read the wrong ones.
    size_t pi = 0;
    const auto& pts = path.points;
    for (rt::PathVerb v : path.verbs) {
        switch (v) {
            case rt::PathVerb::Move:
                last = start = pts[pi++];
                bb.add(last);
                break;
            case rt::PathVerb::Line:
                last = pts[pi++];
                bb.add(last);
                break;
            case rt::PathVerb::Quad: {
                rt::Point c = pts[pi], e = pts[pi + 1];
                pi += 2;
                bb.add(e);
                for (int axis = 0; axis < 2; ++axis) {
                    double p0 = axis ? last.y : last.x, p1 = axis ? c.y : c.x, p2 = axis ? e.y : e.x;
                    double den = p0 - 2 * p1 + p2;
                    if (std::fabs(den) < 1e-12) continue;
                    // Where the derivative is zero. Controls 0, 10, 0 give t = -10 / -20 = 0.5 and
                    // a value of 5, so the bounds stop at 5 and not at the control point's 10.
                    double t = (p0 - p1) / den;
                    if (t <= 0 || t >= 1) continue;
                    double u = 1 - t;
                    bb.add(rt::Point{u * u * last.x + 2 * u * t * c.x + t * t * e.x,
                                     u * u * last.y + 2 * u * t * c.y + t * t * e.y});
                }
                last = e;
                break;
            }
            case rt::PathVerb::Cubic: {
                rt::Point c1 = pts[pi], c2 = pts[pi + 1], e = pts[pi + 2];
                pi += 3;
                bb.add(e);
                std::vector<double> ts;
                cubicExtrema(last.x, c1.x, c2.x, e.x, ts);
                cubicExtrema(last.y, c1.y, c2.y, e.y, ts);
                for (double t : ts) {
                    // The ends are in the bounds already, and roots beyond them lie off the drawn
                    // curve.
                    if (t <= 0 || t >= 1) continue;
                    double u = 1 - t;
                    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                    bb.add(rt::Point{a * last.x + b * c1.x + c * c2.x + d * e.x,
                                     a * last.y + b * c1.y + c * c2.y + d * e.y});
                }
                last = e;
                break;
            }
            case rt::PathVerb::Close:
                // Drawing after a close continues from the subpath's start. The closing line adds
                // nothing to the bounds, since both its ends were added before.
                last = start;
                break;
        }
    }
    return bb.rect();
}

}  // namespace svg
