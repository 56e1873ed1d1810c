// Vector drawing data: paths, paints and strokes. Shapes built by the art
// importer and by code are lists of these; every Canvas draws them the same way.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry.h"

namespace rt {

// 0xAARRGGBB
using Argb = std::uint32_t;

inline Argb argb(unsigned a, unsigned r, unsigned g, unsigned b) {
    return (Argb(a & 255) << 24) | (Argb(r & 255) << 16) | (Argb(g & 255) << 8) | Argb(b & 255);
}
inline unsigned alphaOf(Argb c) { return (c >> 24) & 255; }
inline unsigned redOf(Argb c) { return (c >> 16) & 255; }
inline unsigned greenOf(Argb c) { return (c >> 8) & 255; }
inline unsigned blueOf(Argb c) { return c & 255; }

enum class PathVerb : std::uint8_t { Move, Line, Quad, Cubic, Close };

// A path in its own coordinates. Points are stored flat: Move/Line take one,
// Quad two, Cubic three, Close none.
struct Path {
    std::vector<PathVerb> verbs;
    std::vector<Point> points;

    Path& moveTo(double x, double y);
    Path& lineTo(double x, double y);
    Path& quadTo(double cx, double cy, double x, double y);
    Path& cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    Path& close();
    Path& rect(double x, double y, double w, double h);
    Path& roundRect(double x, double y, double w, double h, double rx, double ry);
    Path& ellipse(double cx, double cy, double rx, double ry);

    // Control-point bounds: a conservative box around the curve.
    Rect bounds() const;
    // Replaces curves by line segments; each sub-path becomes one polygon.
    // Tolerance is in the units of `m`'s output.
    std::vector<std::vector<Point>> flatten(const Matrix& m, double tolerance = 0.25) const;
    bool empty() const { return verbs.empty(); }
};

struct GradientStop {
    double offset = 0;  // 0..1
    Argb color = 0;
};

enum class GradientKind : std::uint8_t { Linear, Radial };

// Gradient geometry in the shape's coordinates after `transform`:
// linear from (x1,y1) to (x2,y2); radial centred at (x1,y1) with radius r,
// focal point (x2,y2).
struct Gradient {
    GradientKind kind = GradientKind::Linear;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
    Matrix transform;
    std::vector<GradientStop> stops;
};

struct Paint {
    bool gradientPaint = false;
    Argb color = 0xFF000000;
    std::shared_ptr<const Gradient> gradient;

    static Paint solid(Argb c) { return Paint{false, c, nullptr}; }
    static Paint linear(std::shared_ptr<const Gradient> g) { return Paint{true, 0, std::move(g)}; }
    // A representative colour for hosts or tests that cannot draw gradients.
    Argb averageColor() const;
};

enum class FillRule : std::uint8_t { NonZero, EvenOdd };
enum class LineJoin : std::uint8_t { Miter, Round, Bevel };
enum class LineCap : std::uint8_t { Butt, Round, Square };

struct StrokeStyle {
    double width = 1;
    LineJoin join = LineJoin::Miter;
    LineCap cap = LineCap::Butt;
    double miterLimit = 4;
};

// One filled and/or stroked path of a shape.
struct ShapeLayer {
    Path path;
    bool filled = false;
    Paint fill;
    FillRule fillRule = FillRule::NonZero;
    bool stroked = false;
    Paint stroke;
    StrokeStyle strokeStyle;
    double opacity = 1;  // applied to both fill and stroke
};

struct ShapeData {
    std::vector<ShapeLayer> layers;
    Rect bounds() const;  // includes half the stroke width
    // Where drawing the layers can put ink: also miter joins and square caps,
    // which reach past half the stroke width; layers that draw nothing are left out.
    Rect inkBounds() const;
    // The same for each layer (empty for one that draws nothing), worked out
    // on first use: a partial redraw skips the layers it does not reach.
    // Layers are not to change once this has been asked for.
    const std::vector<Rect>& layerInk() const;

private:
    mutable std::vector<Rect> layerInk_;
    mutable bool layerInkKnown_ = false;
};

// Decoded pixels: straight (not premultiplied) ARGB, row-major, width*height.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Argb> pixels;
    // Hosts may cache their own surface for this image keyed by this id.
    std::uint64_t id = 0;
    static std::uint64_t nextId();
};

}  // namespace rt
