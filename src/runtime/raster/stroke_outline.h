// Turns a stroked path into polygons for the coverage rasteriser: a quad per
// segment, a polygon per join and per cap. Every piece winds the same way, so
// filling them together with the nonzero rule gives their union.
#pragma once

#include <vector>

#include "runtime/geometry.h"
#include "runtime/graphics.h"
#include "runtime/raster/coverage.h"

namespace rt {

// The outline is built in the path's own coordinates and then mapped by `m`,
// so a scaling matrix scales the stroke width as well. `tolerance` bounds how
// far curves and round joins or caps may stray, in the units of `m`'s output.
std::vector<std::vector<Point>> strokePolygons(const Path& path, const Matrix& m, const StrokeStyle& style,
                                               double tolerance = 0.25);

// For each polygon Path::flatten returns, whether its sub-path was closed.
std::vector<bool> subpathsClosed(const Path& path);

// Coverage of a path's stroke through `m`.
CoverageMask strokeCoverage(const Path& path, const Matrix& m, const StrokeStyle& style, int width, int height);

}  // namespace rt
