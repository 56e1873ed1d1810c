// The d attribute of <path>: every command, absolute and relative, with
// implicit repeats; smooth curves reflect the previous control point, and
// elliptical arcs become cubic curves.
#pragma once

#include <string_view>

#include "runtime/graphics.h"

namespace svg {

// Throws ValueError, naming the command, for malformed data.
rt::Path parsePathData(std::string_view d);

// Appends the arc from `from` to `to` as cubics (at most 90 degrees each), as
// the A command draws it. Radii of 0 give a straight line; radii too small to
// reach `to` are scaled up.
void appendArc(rt::Path& path, rt::Point from, double rx, double ry, double xAxisRotationDeg, bool largeArc, bool sweep,
               rt::Point to);

}  // namespace svg
