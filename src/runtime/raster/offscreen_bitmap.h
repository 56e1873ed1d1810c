// A bitmap the runtime draws display objects into with its own coverage
// rasteriser (no host canvas), so that every host gets the same pixels: the
// pixel-precise overlap test is built on it.
#pragma once

#include <memory>
#include <vector>

#include "runtime/display_object.h"
#include "runtime/geometry.h"
#include "runtime/graphics.h"
#include "runtime/raster/color_transform.h"
#include "runtime/raster/coverage.h"

namespace rt {

class OffscreenBitmap {
public:
    // Sides are clamped to [0, kMaxSide].
    static constexpr int kMaxSide = 4096;

    // An opaque bitmap keeps every pixel's alpha at 255, the fill colour's too.
    OffscreenBitmap(int width, int height, bool transparent = true, Argb fillColor = 0xFFFFFFFF);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }

    // 0 outside the bitmap.
    Argb getPixel(int x, int y) const;
    // Ignored outside the bitmap.
    void setPixel(int x, int y, Argb color);
    void fill(Argb color);
    // Row-major, width * height, straight ARGB.
    const std::vector<Argb>& pixels() const { return pixels_; }
    Image toImage() const;

    // Draws obj's subtree through `m` (which takes the place of obj's own
    // transform, alpha and visibility): visible children only, each through
    // its own matrix and alpha. Shapes draw each layer's fill, then its
    // stroke, in one colour per paint (a gradient's average colour); bitmaps
    // draw their pixels, nearest to each pixel centre, leaving out fully
    // transparent ones; text fields draw their box in the text's colour.
    // Colours go through `ct`, then `mode` blends them in. Glows are not
    // drawn; a child that masks another is left out and the masked one is
    // drawn whole.
    void draw(const DisplayObject& obj, const Matrix& m = {}, const ColorTransform& ct = {},
              BlendMode mode = BlendMode::Normal);

    // The smallest rectangle holding every pixel p with (p & mask) == (color & mask),
    // or != when findColor is false; (0, 0, 0, 0) when there is none.
    Rect getColorBoundsRect(Argb mask, Argb color, bool findColor = true) const;

    // Blends `color` into every pixel `coverage` covers (same size as this bitmap).
    void paintCoverage(const CoverageMask& coverage, Argb color, BlendMode mode);
    // The same for runs of covered pixels inside this bitmap.
    void paintSpans(const std::vector<CoverageSpan>& spans, Argb color, BlendMode mode);

private:
    friend class OffscreenPainter;
    Argb stored(Argb c) const { return transparent_ ? c : (c | 0xFF000000u); }

    int width_, height_;
    bool transparent_;
    std::vector<Argb> pixels_;
    // Kept between draws so repeated drawing does not allocate again.
    std::unique_ptr<CoverageRasterizer> rasterizer_;
    std::vector<CoverageSpan> spans_;
    // Over opaque pixels: the last colour and mode's result per channel value,
    // made once for the many layers an object paints in one colour.
    struct ChannelTable {
        bool valid = false;
        Argb color = 0;
        BlendMode mode = BlendMode::Normal;
        bool constant = false;  // every old pixel gives the same result
        std::uint8_t red[256], green[256], blue[256];
    };
    ChannelTable table_;
    const ChannelTable& channelTable(Argb color, BlendMode mode);
};

}  // namespace rt
