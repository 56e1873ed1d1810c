// Shapes and mask helpers shared by the rasteriser's tests.
#pragma once

#include <memory>
#include <ostream>
#include <utility>

#include "runtime/display_object.h"
#include "runtime/raster/coverage.h"

namespace rt {
// Readable rectangles in test failures.
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
}  // namespace rt

namespace raster_fixtures {

// First and last covered column (or row); {-1, -1} when nothing is covered.
inline std::pair<int, int> columnsCovered(const rt::CoverageMask& m) {
    int first = -1, last = -1;
    for (int x = 0; x < m.width(); ++x)
        for (int y = 0; y < m.height(); ++y)
            if (m.covered(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
    return {first, last};
}

inline std::pair<int, int> rowsCovered(const rt::CoverageMask& m) {
    int first = -1, last = -1;
    for (int y = 0; y < m.height(); ++y)
        for (int x = 0; x < m.width(); ++x)
            if (m.covered(x, y)) {
                if (first < 0) first = y;
                last = y;
            }
    return {first, last};
}

// A five-pointed star drawn in one stroke, so its centre is wound twice.
// Vertex coordinates are a fixed table, not computed, to keep the fixture exact.
inline rt::Path pentagram(double cx, double cy, double r) {
    // Unit points at -90, 54, 198, 342 and 126 degrees (every second point of a pentagon).
    static const double kUnit[5][2] = {{0, -1},
                                       {0.5877852522924731, 0.8090169943749475},
                                       {-0.9510565162951535, -0.3090169943749474},
                                       {0.9510565162951536, -0.3090169943749475},
                                       {-0.5877852522924732, 0.8090169943749473}};
    rt::Path p;
    p.moveTo(cx + r * kUnit[0][0], cy + r * kUnit[0][1]);
    for (int i = 1; i < 5; ++i) p.lineTo(cx + r * kUnit[i][0], cy + r * kUnit[i][1]);
    return p.close();
}

inline std::shared_ptr<rt::ShapeData> filledRect(double x, double y, double w, double h, rt::Argb color) {
    auto s = std::make_shared<rt::ShapeData>();
    rt::ShapeLayer l;
    l.path.rect(x, y, w, h);
    l.filled = true;
    l.fill = rt::Paint::solid(color);
    s->layers.push_back(l);
    return s;
}

inline std::shared_ptr<rt::Shape> rectShape(double x, double y, double w, double h, rt::Argb color = 0xFF3366CC) {
    return std::make_shared<rt::Shape>(filledRect(x, y, w, h, color));
}

}  // namespace raster_fixtures
