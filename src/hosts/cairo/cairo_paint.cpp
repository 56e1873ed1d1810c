#include "cairo_paint.h"

#include <cstddef>

namespace hosts {

cairo_matrix_t toCairo(const rt::Matrix& m) {
    cairo_matrix_t c;
    cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return c;
}

rt::Matrix fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

void setCairoPath(cairo_t* cr, const rt::Path& path) {
    cairo_new_path(cr);
    size_t pi = 0;
    const auto& pts = path.points;
    for (rt::PathVerb verb : path.verbs) {
        // A segment without a start begins at the origin, as Path::flatten has it.
        if (verb != rt::PathVerb::Move && verb != rt::PathVerb::Close && !cairo_has_current_point(cr))
            cairo_move_to(cr, 0, 0);
        switch (verb) {
            case rt::PathVerb::Move:
                cairo_move_to(cr, pts[pi].x, pts[pi].y);
                pi += 1;
                break;
            case rt::PathVerb::Line:
                cairo_line_to(cr, pts[pi].x, pts[pi].y);
                pi += 1;
                break;
            case rt::PathVerb::Quad: {
                // Cairo has cubics only; a quadratic is the cubic with its
                // control points two thirds of the way to the quad's one.
                double x0 = 0, y0 = 0;
                cairo_get_current_point(cr, &x0, &y0);
                rt::Point c = pts[pi], e = pts[pi + 1];
                cairo_curve_to(cr, x0 + 2.0 / 3.0 * (c.x - x0), y0 + 2.0 / 3.0 * (c.y - y0),
                               e.x + 2.0 / 3.0 * (c.x - e.x), e.y + 2.0 / 3.0 * (c.y - e.y), e.x, e.y);
                pi += 2;
                break;
            }
            case rt::PathVerb::Cubic:
                cairo_curve_to(cr, pts[pi].x, pts[pi].y, pts[pi + 1].x, pts[pi + 1].y, pts[pi + 2].x, pts[pi + 2].y);
                pi += 3;
                break;
            case rt::PathVerb::Close:
                cairo_close_path(cr);
                break;
        }
    }
}

namespace {

void addStop(cairo_pattern_t* p, double offset, rt::Argb c, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, offset, rt::redOf(c) / 255.0, rt::greenOf(c) / 255.0, rt::blueOf(c) / 255.0,
                                      rt::alphaOf(c) / 255.0 * alpha);
}

cairo_pattern_t* solidPattern(rt::Argb c, double alpha) {
    return cairo_pattern_create_rgba(rt::redOf(c) / 255.0, rt::greenOf(c) / 255.0, rt::blueOf(c) / 255.0,
                                     rt::alphaOf(c) / 255.0 * alpha);
}

}  // namespace

cairo_pattern_t* createPattern(const rt::Paint& paint, double alpha) {
    if (!paint.gradientPaint) return solidPattern(paint.color, alpha);
    const rt::Gradient* g = paint.gradient.get();
    if (!g || g->stops.empty()) return nullptr;
    // The gradient's transform maps its geometry into the shape's space; a
    // flat transform leaves nothing to interpolate along, so use the mean.
    if (g->transform.determinant() == 0) return solidPattern(paint.averageColor(), alpha);
    cairo_pattern_t* p = g->kind == rt::GradientKind::Linear
                             ? cairo_pattern_create_linear(g->x1, g->y1, g->x2, g->y2)
                             : cairo_pattern_create_radial(g->x2, g->y2, 0, g->x1, g->y1, g->r);
    for (const auto& s : g->stops) addStop(p, s.offset, s.color, alpha);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    // A pattern matrix maps user space to pattern space: the inverse.
    cairo_matrix_t m = toCairo(g->transform.inverted());
    cairo_pattern_set_matrix(p, &m);
    return p;
}

void applyStrokeStyle(cairo_t* cr, const rt::StrokeStyle& style) {
    // In the order of rt::LineJoin and rt::LineCap.
    static constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL};
    static constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    cairo_set_line_width(cr, style.width);
    cairo_set_line_join(cr, kJoins[std::size_t(style.join) % 3]);
    cairo_set_line_cap(cr, kCaps[std::size_t(style.cap) % 3]);
    cairo_set_miter_limit(cr, style.miterLimit);
}

cairo_fill_rule_t toCairo(rt::FillRule rule) {
    return rule == rt::FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING;
}

}  // namespace hosts
