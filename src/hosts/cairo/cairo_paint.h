// Conversions from the runtime's drawing data to Cairo: paths, paints,
// matrices and stroke settings.
#pragma once

#include <cairo.h>

#include "runtime/graphics.h"

namespace hosts {

cairo_matrix_t toCairo(const rt::Matrix& m);
rt::Matrix fromCairo(const cairo_matrix_t& m);

// Replaces the current path of `cr` by `path`, in the current transform.
void setCairoPath(cairo_t* cr, const rt::Path& path);

// A source pattern for `paint` with every colour's alpha multiplied by
// `alpha`; nullptr when the paint draws nothing (no gradient stops).
cairo_pattern_t* createPattern(const rt::Paint& paint, double alpha);

void applyStrokeStyle(cairo_t* cr, const rt::StrokeStyle& style);
cairo_fill_rule_t toCairo(rt::FillRule rule);

}  // namespace hosts
