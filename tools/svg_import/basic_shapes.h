// The basic shapes as paths, with SVG's rules for their attributes.
#pragma once

#include <optional>
#include <string_view>

#include "runtime/graphics.h"

namespace svg {

// rx or ry alone stands for both; both are clamped to half the size.
rt::Path rectPath(double x, double y, double width, double height, std::optional<double> rx, std::optional<double> ry);
// The points attribute of <polyline> and <polygon>: pairs of numbers.
// Throws ValueError for an odd count or bad numbers.
rt::Path polyPath(std::string_view points, bool closed);

// Exact bounds of the curve (not of its control points), as SVG's
// objectBoundingBox wants them.
rt::Rect exactBounds(const rt::Path& path);

}  // namespace svg
