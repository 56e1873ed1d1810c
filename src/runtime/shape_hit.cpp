// Shape-precise point tests for pointer routing.
#include <algorithm>
#include <cmath>

#include "display_object.h"

namespace rt {

namespace {

// Counts signed crossings level with p, joining each polygon's last point to its first. The uneven
// comparisons count a shared vertex once and skip level edges. In the square (0,0), (10,0),
// (10,10), (0,10) with p (5,5), only the edge from (10,0) counts, giving 1.
int windingAt(const std::vector<std::vector<Point>>& polys, Point p) {
    int winding = 0;
    for (const auto& poly : polys) {
        size_t n = poly.size();
        for (size_t i = 0; i < n; ++i) {
            Point a = poly[i], b = poly[(i + 1) % n];
            if (a.y <= p.y) {
                if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++winding;
            } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
                --winding;
            }
        }
    }
    return winding;
}

double distanceToSegment(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len2 = dx * dx + dy * dy;
    // A segment of zero length would divide by zero, so it is measured as the point a.
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double qx = a.x + t * dx - p.x, qy = a.y + t * dy - p.y;
    return std::sqrt(qx * qx + qy * qy);
}

}  // namespace

bool shapeContains(const ShapeData& shape, Point local) {
    for (const auto& layer : shape.layers) {
        Rect b = layer.path.bounds();
        // A stroke reaches half its width to either side, so this both widens the quick box test
        // and limits the distance below.
        double pad = layer.stroked ? layer.strokeStyle.width / 2 : 0;
        if (local.x < b.x - pad || local.x > b.right() + pad || local.y < b.y - pad || local.y > b.bottom() + pad)
            continue;
        auto polys = layer.path.flatten(Matrix{});
        if (layer.filled) {
            int w = windingAt(polys, local);
            // A negative winding leaves -1 as remainder when odd, hence the test against 0.
            bool inside = layer.fillRule == FillRule::EvenOdd ? (w % 2 != 0) : (w != 0);
            if (inside) return true;
        }
        if (layer.stroked) {
            for (const auto& poly : polys)
                for (size_t i = 0; i + 1 < poly.size(); ++i)
                    if (distanceToSegment(local, poly[i], poly[i + 1]) <= pad) return true;
        }
    }
    return false;
}

}  // namespace rt
