/*
 * Converts path data into rt::Path calls in one pass. parsePathData keeps the current point, the
 * sub-path start and the last control points in absolute coordinates, so relative input is
 * resolved as it is read and the path receives absolute points only. Each loop round handles one
 * command or one implicit repeat, and records it in prev for the smooth curves of the next round.
 * Arcs go through appendArc, which finds the ellipse's centre and emits cubic pieces.
 */
#include "path_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "import_error.h"
#include "number_scanner.h"

namespace svg {

namespace {

bool isCommand(char c) { return std::string_view("MmLlHhVvCcSsQqTtAaZz").find(c) != std::string_view::npos && c; }

// Signed angle from u to v, in -pi..pi, from the cross and dot products. The vectors need not have
// unit length: (1,0) to (0,2) gives pi/2.
double angleBetween(double ux, double uy, double vx, double vy) {
    double a = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    return a;
}

}  // namespace

void appendArc(rt::Path& path, rt::Point from, double rx, double ry, double xAxisRotationDeg, bool largeArc, bool sweep,
               rt::Point to) {
    if (from.x == to.x && from.y == to.y) return;  // an arc to its own start draws nothing
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    // Must come before the divisions by rx and ry below.
    if (rx == 0 || ry == 0) {
        path.lineTo(to.x, to.y);
        return;
    }
    double phi = xAxisRotationDeg * M_PI / 180.0;
    double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Endpoint to centre parameterisation.
    double dx2 = (from.x - to.x) / 2, dy2 = (from.y - to.y) / 2;
    // Half the chord, turned into the ellipse's own axes. The centre is found in that frame and
    // turned back afterwards.
    double x1p = cosPhi * dx2 + sinPhi * dy2;
    double y1p = -sinPhi * dx2 + cosPhi * dy2;
    double lambda = (x1p * x1p) / (rx * rx) + (y1p * y1p) / (ry * ry);
    // The ellipse cannot span the chord, so both radii grow by the same factor, keeping its shape.
    // From (0,0) to (10,0) with radii 2, lambda is 25/4 = 6.25 and the radii become 5, a half
    // circle.
    if (lambda > 1) {
        double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    double num = rx * rx * ry * ry - rx * rx * y1p * y1p - ry * ry * x1p * x1p;
    double den = rx * rx * y1p * y1p + ry * ry * x1p * x1p;
    // After scaling, num should be 0 but rounding can make it slightly negative; the clamp keeps
    // sqrt from returning NaN.
    double coef = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    // Two centres fit the same chord and radii, and the sign picks one. From (1,0) to (0,1) with
    // radii 1, largeArc false and sweep true, coef stays 1 and the centre comes out at (0,0).
    if (largeArc == sweep) coef = -coef;
    double cxp = coef * rx * y1p / ry;
    double cyp = -coef * ry * x1p / rx;
    double cx = cosPhi * cxp - sinPhi * cyp + (from.x + to.x) / 2;
    double cy = sinPhi * cxp + cosPhi * cyp + (from.y + to.y) / 2;
    double ux = (x1p - cxp) / rx, uy = (y1p - cyp) / ry;
    double vx = (-x1p - cxp) / rx, vy = (-y1p - cyp) / ry;
    double theta1 = angleBetween(1, 0, ux, uy);
    double dtheta = angleBetween(ux, uy, vx, vy);
    // angleBetween returns the shorter way round, so a full turn is added or taken off when its
    // direction disagrees with sweep. A +90 degree result becomes -270 when sweep is false.
    if (!sweep && dtheta > 0) dtheta -= 2 * M_PI;
    if (sweep && dtheta < 0) dtheta += 2 * M_PI;

    // The small tolerance keeps a quarter turn that rounding made a hair too large in one piece
    // instead of two. The result is 1 to 4 segments.
    int segments = std::max(1, int(std::ceil(std::fabs(dtheta) / (M_PI / 2) - 1e-9)));
    double step = dtheta / segments;
    // Handle length for a cubic that approximates a unit circle arc of angle step, about 0.5523
    // for 90 degrees. It takes the sign of step, so the handles point the right way in both
    // directions.
    double k = 4.0 / 3.0 * std::tan(step / 4);
    // Points on the unit circle mapped onto the rotated ellipse.
    auto map = [&](double ex, double ey) {
        double px = ex * rx, py = ey * ry;
        return rt::Point{cosPhi * px - sinPhi * py + cx, sinPhi * px + cosPhi * py + cy};
    };
    double t = theta1;
    for (int i = 0; i < segments; ++i) {
        double c0 = std::cos(t), s0 = std::sin(t);
        double t1 = t + step;
        double c1 = std::cos(t1), s1 = std::sin(t1);
        rt::Point p1 = map(c0 - k * s0, s0 + k * c0);
        rt::Point p2 = map(c1 + k * s1, s1 - k * c1);
        // The last piece ends on `to` itself rather than a computed point, so rounding leaves no
        // gap before the next command, which continues from `to`.
        rt::Point p3 = i + 1 == segments ? to : map(c1, s1);
        path.cubicTo(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y);
        t = t1;
    }
}

rt::Path parsePathData(std::string_view d) {
    rt::Path path;
    NumberScanner s(d);
    rt::Point cur{0, 0}, start{0, 0};
    rt::Point lastCubicCtrl{0, 0}, lastQuadCtrl{0, 0};
    char prev = 0;          // previous command, upper case
    bool needMove = false;  // after Z, the next drawing command starts a sub-path at `start`
    char cmd = 0;
    // Called by the drawing commands before they add anything. In "M0 0 L9 0 Z L5 5" the L first
    // emits a moveTo to (0,0). A moveto after Z clears the flag instead, so no stray sub-path
    // appears.
    auto ensureMove = [&] {
        if (needMove) {
            path.moveTo(start.x, start.y);
            needMove = false;
        }
    };
    // Every round either consumes a command letter or has a number ahead to consume, otherwise it
    // throws, so the loop cannot stall.
    while (!s.atEnd()) {
        char c = s.peek();
        if (isCommand(c)) {
            s.advance();
            cmd = c;
        } else if (!s.numberAhead()) {
            throw ValueError("unexpected \"" + s.here() + "\" in path data");
        } else if (cmd == 0) {
            throw ValueError("path data must start with a moveto (M or m)");
        } else if (cmd == 'Z' || cmd == 'z') {
            throw ValueError("numbers after a closepath (Z) in path data");
        }
        // else: an implicit repeat of the previous command
        if (prev == 0 && cmd != 'M' && cmd != 'm') throw ValueError("path data must start with a moveto (M or m)");
        const char shown = cmd;  // for messages: M's repeats turn cmd into L
        const bool rel = std::islower(static_cast<unsigned char>(cmd));
        const char up = char(std::toupper(static_cast<unsigned char>(cmd)));
        // Reads cur at the time of the call. A command must therefore read all its points before
        // it assigns cur, or later relative points would be offset from the wrong place.
        auto pt = [&] {
            double x = s.number();
            double y = s.number();
            return rel ? rt::Point{cur.x + x, cur.y + y} : rt::Point{x, y};
        };
        try {
            switch (up) {
                case 'M': {
                    cur = start = pt();
                    path.moveTo(cur.x, cur.y);
                    needMove = false;
                    // `up` was computed earlier and stays 'M', so prev is right for this round.
                    // "m1 1 2 2" moves to (1,1), then draws a line to (3,3).
                    cmd = rel ? 'l' : 'L';  // further pairs are lines
                    break;
                }
                case 'L': {
                    ensureMove();
                    cur = pt();
                    path.lineTo(cur.x, cur.y);
                    break;
                }
                case 'H': {
                    ensureMove();
                    double x = s.number();
                    cur.x = rel ? cur.x + x : x;
                    path.lineTo(cur.x, cur.y);
                    break;
                }
                case 'V': {
                    ensureMove();
                    double y = s.number();
                    cur.y = rel ? cur.y + y : y;
                    path.lineTo(cur.x, cur.y);
                    break;
                }
                case 'C': {
                    ensureMove();
                    rt::Point c1 = pt(), c2 = pt(), e = pt();
                    path.cubicTo(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
                    lastCubicCtrl = c2;
                    cur = e;
                    break;
                }
                case 'S': {
                    ensureMove();
                    // Mirrors the last control point through the current point: at (10,0) with
                    // (8,4) before, it gives (12,-4). The test on prev matters because
                    // lastCubicCtrl is not reset by other commands and would be stale.
                    rt::Point c1 = (prev == 'C' || prev == 'S')
                                       ? rt::Point{2 * cur.x - lastCubicCtrl.x, 2 * cur.y - lastCubicCtrl.y}
                                       : cur;
                    rt::Point c2 = pt(), e = pt();
                    path.cubicTo(c1.x, c1.y, c2.x, c2.y, e.x, e.y);
                    lastCubicCtrl = c2;
                    cur = e;
                    break;
                }
                case 'Q': {
                    ensureMove();
                    rt::Point c1 = pt(), e = pt();
                    path.quadTo(c1.x, c1.y, e.x, e.y);
                    lastQuadCtrl = c1;
                    cur = e;
                    break;
                }
                case 'T': {
                    ensureMove();
                    rt::Point c1 = (prev == 'Q' || prev == 'T')
                                       ? rt::Point{2 * cur.x - lastQuadCtrl.x, 2 * cur.y - lastQuadCtrl.y}
                                       : cur;
                    rt::Point e = pt();
                    path.quadTo(c1.x, c1.y, e.x, e.y);
                    // Stores the reflected point, so a run of T commands keeps reflecting from one
                    // to the next.
                    lastQuadCtrl = c1;
                    cur = e;
                    break;
                }
                case 'A': {
                    ensureMove();
                    double rx = s.number(), ry = s.number(), rot = s.number();
                    // Read with flag(), not number(), because flags may be written without
                    // separators, as in "01".
                    bool large = s.flag(), sweep = s.flag();
                    rt::Point e = pt();
                    appendArc(path, cur, rx, ry, rot, large, sweep, e);
                    cur = e;
                    break;
                }
                case 'Z': {
                    // A second Z in a row finds needMove already set and does not close again.
                    if (!needMove) path.close();
                    cur = start;
                    needMove = true;
                    break;
                }
            }
        } catch (const ValueError& e) {
            // Adds the command as written in the data, or the line command it was turned into for
            // a repeat of M, to errors from the scanner.
            throw ValueError(std::string("command ") + shown + ": " + e.what());
        }
        prev = up;
    }
    return path;
}

}  // namespace svg
