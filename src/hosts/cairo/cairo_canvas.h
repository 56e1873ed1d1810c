// rt::Canvas drawn by Cairo into an ARGB32 image surface: the canvas of the
// native and headless hosts.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/canvas.h"
#include "runtime/function.h"

namespace hosts {

class ImageCache;
class RasterCache;

class CairoCanvas : public rt::Canvas {
public:
    // Draws into a new transparent surface of its own.
    CairoCanvas(int width, int height);
    // Draws into `surface`, an ARGB32 image surface, which it keeps a reference to.
    explicit CairoCanvas(cairo_surface_t* surface);
    ~CairoCanvas() override;
    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    int width() const override;
    int height() const override;
    void save() override;
    void restore() override;
    void setTransform(const rt::Matrix& m) override;
    void setGlobalAlpha(double alpha) override;
    void fillPath(const rt::Path& path, const rt::Paint& paint, rt::FillRule rule) override;
    void strokePath(const rt::Path& path, const rt::Paint& paint, const rt::StrokeStyle& style) override;
    void clipPath(const rt::Path& path, rt::FillRule rule) override;
    void fillText(const std::string& utf8, double x, double y, const rt::TextStyle& style) override;
    double measureText(const std::string& utf8, const rt::TextStyle& style) override;
    void drawImage(const rt::Image& image) override;
    void beginLayer(double alpha, const rt::GlowFilter* glow) override;
    void endLayer() override;
    void boundNextLayer(const rt::Rect& deviceBounds, std::uint64_t contentKey = 0) override {
        nextLayerBounds_ = deviceBounds;
        nextLayerKey_ = contentKey;
    }
    bool drawCached(std::uint64_t key, std::uint64_t version, const rt::Rect& localBounds,
                    const rt::Function<void(rt::Canvas&, const rt::Matrix&)>& render, bool exact = false) override;
    bool rastersComplexShapes() const override { return rasterCaching_; }

    // Whether the surface is usable (creation can fail for absurd sizes).
    bool ok() const;
    // Fills every pixel with `color`, whatever the transform, clip or alpha.
    void clear(rt::Argb color);
    // Sets every pixel of the rectangles (device pixels) to `color`.
    void clearRects(const std::vector<rt::Rect>& rects, rt::Argb color);
    // Undoes any save() or beginLayer() left open, back to the initial state.
    void resetState();
    // Converts glow blur amounts from stage units to device pixels.
    void setFilterScale(double scaleX, double scaleY);
    double filterScaleX() const { return filterScaleX_; }
    double filterScaleY() const { return filterScaleY_; }
    // Turns the raster cache of drawCached() on or off (on by default).
    void setRasterCaching(bool on) { rasterCaching_ = on; }
    // Marks the end of a frame; cached rasters left undrawn for a while are dropped.
    void endFrame();
    // While set (device pixels), kept rasters are blitted only inside these
    // rectangles: a partial redraw takes nothing else from this canvas. A
    // blit of whole pixels comes out the same clipped or not; paths do not,
    // so they are never clipped by it.
    void setBlitRegion(const std::vector<rt::Rect>* rects) { blitRegion_ = rects ? *rects : std::vector<rt::Rect>{}; }

    struct CacheStats {
        std::uint64_t renders = 0;  // rasters rendered (first time or stale)
        std::uint64_t hits = 0;     // rasters drawn as they were
        std::size_t rasters = 0;
        std::size_t bytes = 0;
    };
    CacheStats cacheStats() const;

    cairo_surface_t* surface() const { return surface_; }
    cairo_t* context() const { return cr_; }
    double globalAlpha() const { return alpha_; }
    // A device pixel as straight ARGB, after any pending drawing.
    rt::Argb pixel(int x, int y) const;

private:
    friend class RasterCache;
    // A canvas for a cached raster: shares the images of its owner.
    CairoCanvas(int width, int height, std::shared_ptr<ImageCache> images);
    void init();

    struct Layer {
        double alpha;
        std::optional<rt::GlowFilter> glow;
        double outerAlpha;
        std::size_t saveDepth;
        rt::BoundsBuilder ink;  // device box of everything drawn into the layer
        bool bounded = false;   // clipped to the bounds it was given, until it ends
        std::uint64_t key = 0;  // its content's name, when its glow may be kept
    };
    // Glows kept for layers named by a content key, for a frame or two: a
    // fading object's glow is the same every frame.
    struct KeptGlow {
        cairo_surface_t* composite = nullptr;
        rt::GlowFilter glow;
        double filterScaleX = 1, filterScaleY = 1;
        std::uint64_t lastFrame = 0;
    };
    cairo_surface_t* keptGlow(const Layer& layer);
    void keepGlow(const Layer& layer, cairo_surface_t* composite);
    void dropKeptGlows(bool all);
    // Notes where drawing lands, so a layer composites (and glows) only that box.
    void markInk(double x1, double y1, double x2, double y2);  // user space of the current transform
    // Marks the current path's extents, grown by `pad` on every side, while a layer records.
    void markPathInk(double pad);
    void markDeviceInk(const rt::Rect& box);

    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    cairo_t* measure_ = nullptr;  // a fixed context, so text widths never depend on the transform
    double alpha_ = 1;
    std::vector<double> savedAlpha_;
    std::vector<int> savedClips_;  // clipPaths in force at each save
    int clips_ = 0;                // clipPaths in force now
    std::vector<rt::Rect> blitRegion_;
    std::optional<rt::Rect> nextLayerBounds_;
    std::uint64_t nextLayerKey_ = 0;
    std::unordered_map<std::uint64_t, KeptGlow> keptGlows_;
    std::uint64_t frame_ = 0;
    std::vector<Layer> layers_;
    double filterScaleX_ = 1, filterScaleY_ = 1;
    bool rasterCaching_ = true;
    std::shared_ptr<ImageCache> images_;
    std::unique_ptr<RasterCache> rasters_;
};

}  // namespace hosts
