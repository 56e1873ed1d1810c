// The transform attribute: matrix, translate, scale, rotate (with an optional
// centre), skewX and skewY, applied right to left as SVG composes them.
#pragma once

#include <string_view>

#include "runtime/geometry.h"

namespace svg {

// Throws ValueError for an unknown function or a wrong number of arguments.
rt::Matrix parseTransformList(std::string_view text);

}  // namespace svg
