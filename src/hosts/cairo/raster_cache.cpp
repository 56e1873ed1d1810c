/*
 * Keeps drawn subtrees as pixel rasters and blits them again while they still match. draw compares
 * the entry for a key with the current version, transform and filter scale, renders it anew if
 * they differ, then paints the raster where the subtree is now. evictFor bounds the memory when a
 * new raster is made, and endFrame drops rasters that have gone unused. Both rely on the frame
 * number that draw stamps on an entry.
 */
#include "raster_cache.h"

#include <cmath>

#include "cairo_canvas.h"
#include "cairo_paint.h"
#include "runtime/function.h"

namespace hosts {

namespace {

constexpr int kPadPixels = 2;                    // room for antialiased edges
constexpr int kMaxSide = 8192;                   // Cairo's own limit is 32767
constexpr std::size_t kMaxPixels = 4096 * 4096;  // per raster
constexpr std::size_t kBudgetBytes = std::size_t(128) << 20;
// A raster last drawn in frame f survives 60 calls of endFrame and goes at the 61st.
constexpr std::uint64_t kMaxIdleFrames = 60;

// Leaves out tx and ty on purpose: a subtree that only moves keeps its raster. The tolerance
// absorbs rounding from multiplying matrices.
bool sameLinearPart(const rt::Matrix& m, const rt::Matrix& n) {
    const double eps = 1e-9;
    return std::fabs(m.a - n.a) < eps && std::fabs(m.b - n.b) < eps && std::fabs(m.c - n.c) < eps &&
           std::fabs(m.d - n.d) < eps;
}

bool sameExactly(const rt::Matrix& m, const rt::Matrix& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d;
}

bool wholePixels(double d) { return std::floor(d) == d; }

}  // namespace

// Held through unique_ptr in the map, so a pointer to an entry stays valid when the map rehashes.
struct RasterCache::Entry {
    std::uint64_t version = 0;
    rt::Matrix drawnWith;      // device transform at the last render
    rt::Matrix localToRaster;  // subtree coordinates to raster pixels
    double filterScaleX = 1, filterScaleY = 1;
    std::unique_ptr<CairoCanvas> canvas;
    std::uint64_t lastFrame = 0;
    std::size_t bytes() const {
        return std::size_t(cairo_image_surface_get_stride(canvas->surface())) * std::size_t(canvas->height());
    }
};

RasterCache::RasterCache() = default;
RasterCache::~RasterCache() = default;

bool RasterCache::draw(CairoCanvas& target, std::uint64_t key, std::uint64_t version, const rt::Rect& localBounds,
                       const rt::Function<void(rt::Canvas&, const rt::Matrix&)>& render, bool exact,
                       const std::vector<rt::Rect>* only) {
    cairo_matrix_t cm;
    cairo_get_matrix(target.context(), &cm);
    const rt::Matrix device = fromCairo(cm);
    // Without a determinant the transform has no inverse, and the blit below depends on inverting
    // it.
    if (localBounds.isEmpty() || device.determinant() == 0) return false;

    auto found = entries_.find(key);
    Entry* e = found == entries_.end() ? nullptr : found->second.get();
    // With `exact`, the move since the last render must also be a whole number of pixels on both
    // axes, so the blit needs no resampling. Filter scales count because a glow's radius in pixels
    // depends on them.
    bool fresh = e && e->version == version &&
                 (exact ? sameExactly(e->drawnWith, device) : sameLinearPart(e->drawnWith, device)) &&
                 e->filterScaleX == target.filterScaleX() && e->filterScaleY == target.filterScaleY() &&
                 (!exact || (wholePixels(device.tx - e->drawnWith.tx) && wholePixels(device.ty - e->drawnWith.ty)));
    if (fresh) {
        ++hits_;
    } else {
        rt::Rect area = device.mapRect(localBounds);
        if (!std::isfinite(area.x) || !std::isfinite(area.y) || !std::isfinite(area.width) ||
            !std::isfinite(area.height))
            return false;
        // The raster's corner lies on whole device pixels, so its grid matches the device's. An
        // area from 10.3 to 15.5 gives ox 8 and a width of 10, padding included.
        double ox = std::floor(area.x) - kPadPixels, oy = std::floor(area.y) - kPadPixels;
        double wide = std::ceil(area.right()) + kPadPixels - ox, high = std::ceil(area.bottom()) + kPadPixels - oy;
        // Tested in double before the conversion to int, so huge sizes cannot overflow. 8192x2048
        // is just allowed; 8192x2049 has too many pixels. On false nothing has been drawn, and the
        // caller has to draw the subtree directly.
        if (wide > kMaxSide || high > kMaxSide || wide * high > double(kMaxPixels)) return false;
        const int w = int(wide), h = int(high);
        // A stale raster of the same size is redrawn in its existing canvas, which saves an
        // allocation.
        if (!e || e->canvas->width() != w || e->canvas->height() != h) {
            auto canvas = std::unique_ptr<CairoCanvas>(new CairoCanvas(w, h, target.images_));
            if (!canvas->ok()) return false;
            // The old raster goes before room is made, so its bytes do not count against the new
            // one. `e` dangles from here until it is set to the new entry.
            if (e) entries_.erase(key);
            evictFor(std::size_t(cairo_image_surface_get_stride(canvas->surface())) * std::size_t(h), key);
            auto entry = std::make_unique<Entry>();
            entry->canvas = std::move(canvas);
            e = entry.get();
            entries_[key] = std::move(entry);
        }
        e->version = version;
        e->drawnWith = device;
        // The right-hand matrix applies first: local to device, then the shift that brings the
        // raster's corner to 0,0.
        e->localToRaster = rt::Matrix::translation(-ox, -oy) * device;
        e->filterScaleX = target.filterScaleX();
        e->filterScaleY = target.filterScaleY();
        CairoCanvas& raster = *e->canvas;
        raster.resetState();
        // Starts transparent, so whatever already lies on the target shows through where the
        // subtree draws nothing.
        raster.clear(0);
        raster.setFilterScale(e->filterScaleX, e->filterScaleY);
        render(raster, e->localToRaster);
        raster.resetState();
        ++renders_;
    }
    e->lastFrame = frame_;

    // Where the subtree is now: its device transform after the raster's inverse.
    cairo_t* cr = target.context();
    cairo_save(cr);
    if (only) {
        // The rectangles are device pixels, so they are added under the identity matrix. An empty
        // list clips everything away.
        cairo_identity_matrix(cr);
        cairo_new_path(cr);
        for (const rt::Rect& r : *only) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        cairo_clip(cr);
    }
    // If the subtree was rendered at tx 10 with ox 8 and now has tx 14, raster x 0 maps back to
    // local -2 and on to device 12: the old corner moved by 4.
    const rt::Matrix rasterToDevice = device * e->localToRaster.inverted();
    target.markDeviceInk(rasterToDevice.mapRect({0, 0, double(e->canvas->width()), double(e->canvas->height())}));
    cairo_matrix_t blit = toCairo(rasterToDevice);
    cairo_set_matrix(cr, &blit);
    cairo_surface_flush(e->canvas->surface());
    cairo_set_source_surface(cr, e->canvas->surface(), 0, 0);
    // The filter belongs to the source pattern, which the previous call has just created, so it
    // cannot be set earlier.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // Alpha applies to the finished raster, so overlapping parts of the subtree fade as one
    // picture.
    cairo_paint_with_alpha(cr, target.globalAlpha());
    cairo_restore(cr);
    return true;
}

void RasterCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second->lastFrame > kMaxIdleFrames) {
            it = entries_.erase(it);
        } else {
            it->second->canvas->endFrame();
            ++it;
        }
    }
}

std::size_t RasterCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [key, e] : entries_) total += e->bytes();
    return total;
}

// Removes the longest undrawn rasters until the new one fits, or until only `keep` is left. A
// raster has at most 4096*4096 pixels, 64 MiB, so one alone stays within the 128 MiB budget.
void RasterCache::evictFor(std::size_t incoming, std::uint64_t keep) {
    std::size_t total = bytes();
    while (total + incoming > kBudgetBytes) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first != keep && (oldest == entries_.end() || it->second->lastFrame < oldest->second->lastFrame))
                oldest = it;
        if (oldest == entries_.end()) return;
        total -= oldest->second->bytes();
        entries_.erase(oldest);
    }
}

}  // namespace hosts
