// A Canvas that records one frame of drawing as a compact command stream
// (see draw_ops.h) instead of drawing, so the page can play it onto Canvas2D
// in a single call. It also tracks what the page cannot cheaply know: the
// device bounds of every layer and a key that names a layer's content
// independently of where on the screen it is (so a glow is rendered once and
// reused while the object moves).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "draw_ops.h"
#include "runtime/canvas.h"
#include "runtime/damage.h"
#include "runtime/function.h"
#include "runtime/stage.h"

namespace web {

class DrawList : public rt::Canvas {
public:
    // Measures the width of text in a CSS font, in the font's own units.
    using Measurer = rt::Function<double(const std::string& cssFont, const std::string& text)>;

    explicit DrawList(Measurer measure);

    void setSize(int w, int h) {
        width_ = w;
        height_ = h;
    }
    // Starts a new frame; ends any unfinished one. With `only` (device
    // pixels, not all), the frame redraws just that region.
    void beginFrame(const rt::DamageRegion* only = nullptr);
    // Closes what the frame left open and appends End.
    void finishFrame();
    const std::vector<std::uint32_t>& words() const { return words_; }

    static std::string cssFont(const rt::TextStyle& style);

    int width() const override { return width_; }
    int height() const override { return height_; }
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
    bool drawCached(std::uint64_t key, std::uint64_t version, const rt::Rect& localBounds,
                    const rt::Function<void(rt::Canvas&, const rt::Matrix&)>& render, bool exact = false) override;

    // Rasters the page keeps (for tests and the benchmark).
    std::size_t cachedRasters() const { return rasters_.size(); }

private:
    struct OpenLayer {
        std::size_t header;       // index of the BeginLayer op
        std::uint64_t key;        // running hash of the content
        bool started = false;     // a transform inside the layer fixed the origin
        double originX = 0, originY = 0, scale = 1;
        rt::BoundsBuilder bounds;
        std::size_t saveDepth;    // saves open when the layer began
    };

    void op(Op o) { word(std::uint32_t(o)); }
    void word(std::uint32_t w);
    void number(double v);
    void string(const std::string& s);
    void gradient(const rt::Gradient& g);
    void path(const rt::Path& p);
    // Grows every open layer's bounds by a rectangle in the current transform.
    void addBounds(const rt::Rect& local, double outset = 0);
    void hashInto(OpenLayer& l, std::uint32_t w);
    // Names a cached raster in the open layers, independently of where it is drawn.
    void hashRaster(std::uint64_t key, std::uint64_t version);
    void dropRaster(std::uint64_t key);

    Measurer measure_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> words_;
    rt::Matrix transform_;
    std::vector<rt::Matrix> saved_;
    std::vector<OpenLayer> layers_;
    std::unordered_map<std::string, double> measured_;

    // What the page keeps for each cached subtree; the page never drops one by itself.
    struct Raster {
        std::uint64_t version;
        double a, b, c, d;   // the linear part it was rendered at
        double tx, ty;       // where it was rendered
        std::uint64_t lastFrame;
    };
    std::unordered_map<std::uint64_t, Raster> rasters_;
    std::uint64_t frame_ = 0;
};

// Records onto `list` what changed on `stage` since the last frame (all of
// it with `whole`), drawn at `ratio` device pixels per stage pixel: only the
// objects that reach the changed part, which the frame clears and clips to.
// Records nothing and returns false when nothing that shows has changed.
bool recordFrame(DrawList& list, rt::Stage& stage, double ratio, bool whole);

}  // namespace web
