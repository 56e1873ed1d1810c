// Walks a display subtree and rasterises it into an OffscreenBitmap.
#include <algorithm>
#include <cmath>

#include "runtime/raster/fp_contract.h"
#include "runtime/raster/offscreen_bitmap.h"
#include "runtime/raster/stroke_outline.h"
#include "runtime/text_field.h"

namespace rt {

// Lives for one draw call and holds references to the bitmap and the colour transform, so it must
// not outlive either. The rasteriser and span list it works with belong to the bitmap.
class OffscreenPainter {
public:
    OffscreenPainter(OffscreenBitmap& target, const ColorTransform& ct, BlendMode mode)
        : target_(target), ct_(ct), mode_(mode) {
        // Made on the first draw and reused later; the bitmap's sides stay as constructed, so the
        // grid keeps fitting.
        if (!target_.rasterizer_) {
            target_.rasterizer_ = std::make_unique<CoverageRasterizer>(target_.width_, target_.height_);
        }
    }

    // Paints o before its children, so children land on top and later siblings cover earlier ones.
    // Alpha is folded into each paint's colour, not applied to a finished group, so overlapping
    // half-transparent children show through one another.
    void subtree(const DisplayObject& o, const Matrix& m, double alpha) {
        switch (o.kind()) {
            case ObjectKind::Shape:
                if (const ShapeData* data = static_cast<const Shape&>(o).data()) shape(*data, m, alpha);
                break;
            case ObjectKind::Bitmap:
                if (const Image* img = static_cast<const Bitmap&>(o).image()) image(*img, m, alpha);
                break;
            case ObjectKind::Text:
                textBox(static_cast<const TextField&>(o), m, alpha);
                break;
            case ObjectKind::Container:
            case ObjectKind::Clip:
                break;
        }
        for (const auto& child : o.children()) {
            // Skips the child's whole subtree, not just the child.
            if (!child->visible() || child->isMask()) continue;
            // Alphas multiply on the way down: 0.5 inside 0.5 paints at 0.25.
            subtree(*child, m * child->matrix(), alpha * child->alpha());
        }
    }

private:
    void shape(const ShapeData& data, const Matrix& m, double alpha) {
        for (const ShapeLayer& layer : data.layers) {
            const double scale = layer.opacity * alpha;
            if (layer.filled) {
                // Each batch of polygons must be painted before the next is added, because
                // resolving takes everything gathered so far. Otherwise the fill and stroke would
                // merge into one colour.
                rasterizer().addPolygons(layer.path.flatten(m));
                paint(layer.fillRule, ct_.apply(layer.fill.averageColor(), scale));
            }
            if (layer.stroked) {
                rasterizer().addPolygons(strokePolygons(layer.path, m, layer.strokeStyle));
                // Stroke pieces overlap at joins but all turn the same way, so NonZero merges
                // them; an even-odd rule would leave holes there.
                paint(FillRule::NonZero, ct_.apply(layer.stroke.averageColor(), scale));
            }
        }
    }

    void textBox(const TextField& field, const Matrix& m, double alpha) {
        Rect box = field.selfBounds();
        if (box.isEmpty()) return;
        rasterizer().addPolygons(Path().rect(box.x, box.y, box.width, box.height).flatten(m));
        paint(FillRule::NonZero, ct_.apply(field.style().color, alpha));
    }

    // Each bitmap pixel whose centre maps inside the image takes the image
    // pixel it lands on.
    void image(const Image& img, const Matrix& m, double alpha) {
        if (img.width <= 0 || img.height <= 0 || img.pixels.size() < size_t(img.width) * size_t(img.height)) return;
        const double det = m.determinant();
        // The first test catches 0, the second NaN and infinity; none of them gives a usable
        // inverse.
        if (!(det != 0) || !std::isfinite(det)) return;
        const Matrix inv = m.inverted();
        // Limits the scan to the image's bounding box: one from 2.3 to 7.6 across visits columns 2
        // to 7.
        const Rect area = m.mapRect({0, 0, double(img.width), double(img.height)});
        const int x0 = int(std::max(0.0, std::floor(area.x)));
        const int y0 = int(std::max(0.0, std::floor(area.y)));
        const int x1 = int(std::min(double(target_.width_), std::ceil(area.right())));
        const int y1 = int(std::min(double(target_.height_), std::ceil(area.bottom())));
        const bool opaque = !target_.transparent_;
        for (int y = y0; y < y1; ++y) {
            Argb* row = target_.pixels_.data() + size_t(y) * size_t(target_.width_);
            for (int x = x0; x < x1; ++x) {
                // Going back from each target pixel leaves no gaps when the image is enlarged. At
                // double size, column 3 has its centre at 3.5, which maps to 1.75 and takes image
                // column 1.
                const Point src = inv.apply({x + 0.5, y + 0.5});
                const double u = std::floor(src.x), v = std::floor(src.y);
                // A rotated image does not fill its bounding box, so corners can map outside it.
                // The negated form also rejects NaN, before the casts to size_t.
                if (!(u >= 0 && v >= 0 && u < img.width && v < img.height)) continue;
                const Argb texel = img.pixels[size_t(v) * size_t(img.width) + size_t(u)];
                if (alphaOf(texel) == 0) continue;  // not part of the picture
                row[x] = blendPixel(row[x], ct_.apply(texel, alpha), mode_, opaque);
            }
        }
    }

    CoverageRasterizer& rasterizer() { return *target_.rasterizer_; }

    void paint(FillRule rule, Argb color) {
        // Resolving happens even for a fully transparent colour, as it also empties the rasteriser
        // for the next paint.
        rasterizer().resolveSpans(rule, target_.spans_);
        target_.paintSpans(target_.spans_, color, mode_);
    }

    OffscreenBitmap& target_;
    const ColorTransform& ct_;
    BlendMode mode_;
};

void OffscreenBitmap::draw(const DisplayObject& obj, const Matrix& m, const ColorTransform& ct, BlendMode mode) {
    if (width_ == 0 || height_ == 0) return;
    // Starts at alpha 1 because obj's own alpha is not read. Existing pixels are kept and blended
    // over.
    OffscreenPainter(*this, ct, mode).subtree(obj, m, 1);
}

}  // namespace rt
