/*
 * Blurs the alpha of a drawn layer, tints it, and composes the layer's own pixels over the result
 * in a new surface. createGlowComposite finds the pixels with coverage, grows that box by the
 * blur's reach and copies the alpha there into a float plane. boxBlur then smooths the plane in
 * place, and a last loop mixes plane and content pixel by pixel. Restricting the work to the grown
 * box keeps a small glow cheap on a large layer.
 */
#include "glow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hosts {

namespace {

// One running-sum box blur along a line of `n` samples spaced `step` apart.
void blurLine(float* line, int n, int step, int radius, std::vector<float>& scratch) {
    // The line is overwritten as the window moves, yet samples that leave it later must be the
    // original ones, so they are read from this copy.
    scratch.resize(std::size_t(n));
    for (int i = 0; i < n; ++i) scratch[std::size_t(i)] = line[std::ptrdiff_t(i) * step];
    const float scale = 1.0f / float(2 * radius + 1);
    double sum = 0;
    for (int i = 0; i < std::min(radius, n); ++i) sum += scratch[std::size_t(i)];
    for (int i = 0; i < n; ++i) {
        int enter = i + radius, leave = i - radius - 1;
        if (enter < n) sum += scratch[std::size_t(enter)];
        if (leave >= 0) sum -= scratch[std::size_t(leave)];
        // Adding and subtracting floats can leave a tiny negative remainder where the true sum is
        // zero, hence the floor at 0.
        line[std::ptrdiff_t(i) * step] = float(std::max(0.0, sum)) * scale;
    }
}

struct PixelBox {
    int x0, y0, x1, y1;  // half-open
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Bounds of the pixels with any coverage inside `within`.
PixelBox coveredBox(const unsigned char* data, int stride, PixelBox within) {
    // Starts inside out, with the low edges at the far side, so the first hit sets all four edges
    // and a box without hits still reports empty().
    PixelBox b{within.x1, within.y1, within.x0, within.y0};
    for (int y = within.y0; y < within.y1; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        for (int x = within.x0; x < within.x1; ++x) {
            if ((row[x] >> 24) == 0) continue;
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x + 1);
            b.y0 = std::min(b.y0, y);
            b.y1 = std::max(b.y1, y + 1);
        }
    }
    return b;
}

}  // namespace

// The two axes are blurred separately, rows with step 1 and columns with step w, which equals a
// two-dimensional box at far lower cost. Repeated passes bring the box shape close to a Gaussian.
// The plane must hold w*h values in row order; a radius of 0 skips its axis.
void boxBlur(std::vector<float>& plane, int w, int h, int radiusX, int radiusY, int passes) {
    std::vector<float> scratch;
    for (int p = 0; p < passes; ++p) {
        if (radiusX > 0)
            for (int y = 0; y < h; ++y) blurLine(&plane[std::size_t(y) * std::size_t(w)], w, 1, radiusX, scratch);
        if (radiusY > 0)
            for (int x = 0; x < w; ++x) blurLine(&plane[std::size_t(x)], h, w, radiusY, scratch);
    }
}

int blurRadius(double blur, double scale) {
    double r = blur * scale / 2;
    // Written as a negation so that NaN ends here too, along with zero and negative blurs.
    // Otherwise a blur of 6 at scale 2 gives radius 6, a window of 13 pixels; the cap of 256 also
    // keeps an infinite value convertible to int.
    if (!(r > 0)) return 0;
    return int(std::lround(std::min(r, 256.0)));
}

cairo_surface_t* createGlowComposite(cairo_surface_t* content, const rt::GlowFilter& glow, double scaleX, double scaleY,
                                     const rt::Rect& inkBox) {
    cairo_surface_flush(content);
    const int w = cairo_image_surface_get_width(content), h = cairo_image_surface_get_height(content);
    const int stride = cairo_image_surface_get_stride(content);
    const unsigned char* src = cairo_image_surface_get_data(content);
    if (!src || inkBox.isEmpty()) return nullptr;
    double offX = 0, offY = 0;
    cairo_surface_get_device_offset(content, &offX, &offY);
    // Device coordinates plus the offset give the content's pixels.
    auto clampX = [w](double v) { return int(std::clamp(v, 0.0, double(w))); };
    auto clampY = [h](double v) { return int(std::clamp(v, 0.0, double(h))); };
    PixelBox ink{clampX(std::floor(inkBox.x + offX)), clampY(std::floor(inkBox.y + offY)),
                 clampX(std::ceil(inkBox.right() + offX)), clampY(std::ceil(inkBox.bottom() + offY))};
    if (ink.empty()) return nullptr;
    PixelBox covered = coveredBox(src, stride, ink);
    if (covered.empty()) return nullptr;

    // Work only on the covered box grown by the blur's reach.
    const int passes = std::max(1, glow.quality);
    const int rx = blurRadius(glow.blurX, scaleX), ry = blurRadius(glow.blurY, scaleY);
    // Each pass spreads coverage by one radius, so the reach is radius times passes. With rx 3 and
    // 2 passes, covered columns 10 to 20 grow to 4 to 26, cut at the content's edges.
    const PixelBox box{std::max(0, covered.x0 - rx * passes), std::max(0, covered.y0 - ry * passes),
                       std::min(w, covered.x1 + rx * passes), std::min(h, covered.y1 + ry * passes)};
    const int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh);
    // A failed surface goes back in its error state, not as nullptr, so the caller tells the two
    // outcomes apart by its status.
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) return out;
    // Pixel 0 here is the content's pixel box.x0. With a content offset of 5 and box.x0 of 3,
    // device x 0 falls on pixel 5 there and on pixel 2 here.
    cairo_surface_set_device_offset(out, offX - box.x0, offY - box.y0);

    std::vector<float> plane(std::size_t(bw) * std::size_t(bh));
    for (int y = 0; y < bh; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(src + std::size_t(y + box.y0) * std::size_t(stride));
        for (int x = 0; x < bw; ++x)
            plane[std::size_t(y) * std::size_t(bw) + std::size_t(x)] = float(row[x + box.x0] >> 24) / 255.0f;
    }
    boxBlur(plane, bw, bh, rx, ry, passes);

    cairo_surface_flush(out);
    unsigned char* dst = cairo_image_surface_get_data(out);
    const int outStride = cairo_image_surface_get_stride(out);
    const double tintAlpha = std::clamp(glow.alpha, 0.0, 1.0);
    const unsigned r = rt::redOf(glow.color), g = rt::greenOf(glow.color), b = rt::blueOf(glow.color);
    for (int y = 0; y < bh; ++y) {
        auto* srcRow = reinterpret_cast<const std::uint32_t*>(src + std::size_t(y + box.y0) * std::size_t(stride));
        auto* dstRow = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * std::size_t(outStride));
        for (int x = 0; x < bw; ++x) {
            // Strength multiplies the blurred alpha before the cap at 1, the tint's alpha after
            // it: 0.4 at strength 3 saturates to 1, and a glow alpha of 0.5 then gives 0.5.
            double ga =
                std::min(1.0, double(plane[std::size_t(y) * std::size_t(bw) + std::size_t(x)]) * glow.strength) *
                tintAlpha;
            // Content over glow, both premultiplied: c + g * (1 - content alpha).
            std::uint32_t c = srcRow[x + box.x0];
            double keep = ga * (1.0 - double(c >> 24) / 255.0);
            // Adding 0.5 rounds to nearest on conversion. Where the content is opaque, keep is 0
            // and its pixel passes through unchanged.
            auto mix = [&](unsigned own, unsigned tint) { return unsigned(std::min(255.0, own + tint * keep + 0.5)); };
            dstRow[x] = rt::argb(mix(c >> 24, 255), mix((c >> 16) & 255, r), mix((c >> 8) & 255, g), mix(c & 255, b));
        }
    }
    // Cairo cannot see direct writes to the pixels, so it must be told before the surface is used
    // as a source.
    cairo_surface_mark_dirty(out);
    return out;
}

}  // namespace hosts
