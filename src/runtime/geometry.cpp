/*
 * Does the arithmetic for rectangles and affine matrices. Matrix products compose right to left,
 * and mapRect feeds transformed corners to a BoundsBuilder, which tracks the extremes until rect
 * turns them into a position and size.
 */
#include "geometry.h"

namespace rt {

Rect Rect::united(const Rect& o) const {
    // An empty rectangle adds nothing wherever it lies; otherwise a default one would stretch the
    // result to the origin.
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

Rect Rect::intersection(const Rect& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

Matrix Matrix::rotation(double radians) {
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix Matrix::fromTransform(double x, double y, double scaleX, double scaleY, double rotationDeg) {
    Matrix m = scaling(scaleX, scaleY);
    if (rotationDeg != 0) m = rotation(rotationDeg * M_PI / 180.0) * m;
    // Translation is written into the finished matrix, so neither scale nor rotation changes it.
    m.tx = x;
    m.ty = y;
    return m;
}

Matrix Matrix::operator*(const Matrix& o) const {
    return {a * o.a + c * o.b,       b * o.a + d * o.b,       a * o.c + c * o.d,
            b * o.c + d * o.d,       a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Matrix Matrix::inverted() const {
    double det = determinant();
    // A matrix that flattens the plane has no inverse; this result sends every point to (-tx, -ty)
    // and avoids dividing by zero.
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Matrix::mapRect(const Rect& r) const {
    BoundsBuilder bb;
    // All four corners are needed, since a rotation can make any of them the extreme.
    bb.add(apply({r.x, r.y}));
    bb.add(apply({r.right(), r.y}));
    bb.add(apply({r.x, r.bottom()}));
    bb.add(apply({r.right(), r.bottom()}));
    return bb.rect();
}

void BoundsBuilder::add(Point p) {
    if (empty_) {
        minX_ = maxX_ = p.x;
        minY_ = maxY_ = p.y;
        empty_ = false;
        return;
    }
    minX_ = std::min(minX_, p.x);
    maxX_ = std::max(maxX_, p.x);
    minY_ = std::min(minY_, p.y);
    maxY_ = std::max(maxY_, p.y);
}

// Two opposite corners suffice, and a rectangle of zero size still counts as a point, unlike in
// united.
void BoundsBuilder::add(const Rect& r) {
    add(Point{r.x, r.y});
    add(Point{r.right(), r.bottom()});
}

Rect BoundsBuilder::rect() const {
    if (empty_) return {};
    return {minX_, minY_, maxX_ - minX_, maxY_ - minY_};
}

}  // namespace rt
