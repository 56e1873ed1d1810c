// SVG colour values: #rgb, #rrggbb, rgb(r, g, b) with numbers or percentages,
// and a table of basic colour names.
#pragma once

#include <string_view>

#include "runtime/graphics.h"

namespace svg {

// Opaque colour; throws ValueError for anything else (including "none", which
// the caller handles).
rt::Argb parseColor(std::string_view text);
// Replaces the alpha of `c` by round(255 * alpha), alpha clamped to [0, 1].
rt::Argb withAlpha(rt::Argb c, double alpha);

}  // namespace svg
