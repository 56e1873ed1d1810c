// The drawing surface a host implements. It maps one-to-one onto Cairo and
// Canvas2D so that every host draws the display tree the same way.
#pragma once

#include <cstdint>
#include <string>

#include "function.h"
#include "graphics.h"

namespace rt {

struct GlowFilter {
    Argb color = 0xFFFFFF;  // RGB; alpha comes from `alpha`
    double alpha = 1;
    double blurX = 6;
    double blurY = 6;
    double strength = 2;
    int quality = 1;
};

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct TextStyle {
    std::string font = "DejaVu Sans";
    double size = 16;
    bool bold = false;
    Argb color = 0xFF000000;
    TextAlign align = TextAlign::Left;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // Size of the target in device pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    virtual void save() = 0;
    virtual void restore() = 0;
    // Absolute transform from the coordinates of what is drawn next to device pixels.
    virtual void setTransform(const Matrix& m) = 0;
    // Multiplies into every following draw until restore().
    virtual void setGlobalAlpha(double alpha) = 0;

    virtual void fillPath(const Path& path, const Paint& paint, FillRule rule) = 0;
    virtual void strokePath(const Path& path, const Paint& paint, const StrokeStyle& style) = 0;
    // Intersects the clip with the path, in the current transform.
    virtual void clipPath(const Path& path, FillRule rule) = 0;

    // Text is drawn with its baseline at y; x is the left, centre or right edge by align.
    virtual void fillText(const std::string& utf8, double x, double y, const TextStyle& style) = 0;
    virtual double measureText(const std::string& utf8, const TextStyle& style) = 0;

    // Draws an image with its top-left at (0,0) in the current transform.
    virtual void drawImage(const Image& image) = 0;

    // Draws everything until endLayer() into a layer composited with `alpha`,
    // and with a glow behind it when `glow` is given.
    virtual void beginLayer(double alpha, const GlowFilter* glow) = 0;
    virtual void endLayer() = 0;
    // Says that the next layer's drawing, its glow included, lies inside
    // `deviceBounds`: a canvas may make the layer no larger than that. A
    // `contentKey` other than 0 names what the layer will hold: a later layer
    // of the same key holds the same drawing at the same place, so a canvas
    // may reuse its glow instead of blurring it again.
    virtual void boundNextLayer(const Rect& /*deviceBounds*/, std::uint64_t /*contentKey*/ = 0) {}

    // Draws a subtree that rarely changes from a raster the canvas keeps under
    // `key`, rendering it again through `render` when `version` or the scale
    // of the current transform changed. `render` draws the subtree onto the
    // canvas it is given, with `m` mapping the subtree's coordinates to that
    // canvas's device pixels; `localBounds` encloses everything it draws.
    // Returns false when the canvas keeps no rasters: the caller draws directly.
    // With `exact`, a raster is reused only where it lands on the same
    // sub-pixel position, so the picture is the same as a raster rendered
    // afresh would give, whatever the canvas drew before.
    virtual bool drawCached(std::uint64_t /*key*/, std::uint64_t /*version*/, const Rect& /*localBounds*/,
                            const rt::Function<void(Canvas&, const Matrix&)>& /*render*/, bool /*exact*/ = false) {
        return false;
    }
    // Whether shapes of many paths are best drawn from exact rasters
    // (drawCached): on a canvas that rasterises every path itself, a blit of
    // the part that is drawn again costs a fraction of drawing them.
    virtual bool rastersComplexShapes() const { return false; }
};

}  // namespace rt
