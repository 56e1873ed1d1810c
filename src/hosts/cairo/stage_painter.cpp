/*
 * Repaints the changed part of a stage on a working canvas and hands those pixels over. paint
 * converts the damage from stage to device pixels, redraws fully or in part, and returns the
 * region that copyTo then transfers to the shown canvas. The working canvas persists between
 * calls, and outside the returned region its content must not be used.
 */
#include "stage_painter.h"

#include <cstring>

#include "runtime/render.h"

namespace hosts {

StagePainter::StagePainter(int width, int height) : work_(width, height) {}

rt::DamageRegion StagePainter::paint(const rt::Stage& stage, const rt::DamageRegion& changed, const Overlay& over,
                                     rt::Argb background) {
    work_.resetState();
    if (changed.empty() || stage.width() <= 0 || stage.height() <= 0) return {};
    // The axes scale separately, so the stage fills the canvas even if the proportions differ: 550
    // units on 1100 pixels give sx 2.
    const double sx = double(width()) / stage.width(), sy = double(height()) / stage.height();
    rt::DamageRegion device = changed.toDevice(sx, sy, width(), height());
    if (device.empty()) return device;
    const rt::Matrix stageToDevice = rt::Matrix::scaling(sx, sy);
    if (device.all()) {
        renderStage(stage, work_, background);
    } else {
        // Each pixel of the region starts from the background, as in a full
        // drawing, and then takes every object that reaches it, in tree order.
        work_.clearRects(device.rects(), background);
        work_.setFilterScale(sx, sy);
        // The canvas gets a pointer into the local `device`, so it has to be cleared again before
        // this function returns.
        work_.setBlitRegion(&device.rects());
        auto& root = const_cast<rt::Stage&>(stage).root();
        rt::drawTree(work_, root, stageToDevice, &device);
        work_.setBlitRegion(nullptr);
        work_.resetState();
        // Ends the canvas's frame as renderStage does in the other branch, so each paint that
        // draws ages the caches once.
        work_.endFrame();
    }
    if (over) {
        over(work_, stageToDevice);
        work_.resetState();
    }
    cairo_surface_flush(work_.surface());
    return device;
}

void StagePainter::copyTo(CairoCanvas& shown, const rt::DamageRegion& region) {
    // Canvases of different sizes are left untouched without an error, since the row arithmetic
    // below assumes equal dimensions.
    if (region.empty() || shown.width() != width() || shown.height() != height()) return;
    cairo_surface_flush(work_.surface());
    cairo_surface_flush(shown.surface());
    const int from = stride(), to = cairo_image_surface_get_stride(shown.surface());
    const unsigned char* src = pixels();
    unsigned char* dst = cairo_image_surface_get_data(shown.surface());
    auto copy = [&](const rt::Rect& r) {
        const std::size_t x = std::size_t(r.x), bytes = std::size_t(r.width) * 4;
        // Rows are copied one at a time because the two strides may differ. Rectangles must be
        // whole pixels inside the canvas, as nothing here clips them; each pixel is 4 bytes.
        for (int y = int(r.y); y < int(r.bottom()); ++y)
            std::memcpy(dst + std::size_t(y) * std::size_t(to) + x * 4, src + std::size_t(y) * std::size_t(from) + x * 4,
                        bytes);
    };
    if (region.all())
        copy({0, 0, double(width()), double(height())});
    else
        for (const rt::Rect& r : region.rects()) copy(r);
    cairo_surface_mark_dirty(shown.surface());
}

// The pointer refers to the working canvas itself, so a later paint overwrites what it shows.
const unsigned char* StagePainter::pixels() {
    cairo_surface_flush(work_.surface());
    return cairo_image_surface_get_data(work_.surface());
}

int StagePainter::stride() const { return cairo_image_surface_get_stride(work_.surface()); }

}  // namespace hosts
