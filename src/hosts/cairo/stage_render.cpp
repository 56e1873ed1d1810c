/*
 * Draws a complete stage onto a canvas and saves canvases as PNG. writeStagePng checks the
 * requested size, creates a temporary canvas, and passes it through renderStage and
 * writeCanvasPng. Its failures come back as text through an error pointer that may be null.
 */
#include "stage_render.h"

#include <cmath>

#include "runtime/render.h"

namespace hosts {

void renderStage(const rt::Stage& stage, CairoCanvas& canvas, rt::Argb background) {
    canvas.resetState();
    canvas.clear(background);
    // The canvas is already cleared, so a stage without a size still yields plain background, and
    // the divisions below are avoided.
    if (stage.width() <= 0 || stage.height() <= 0) return;
    // Taken from the canvas's real size, not from a requested scale: a 333-unit stage at 0.5 is
    // rounded to 167 pixels and drawn at 167/333, which fills the last column too.
    double sx = double(canvas.width()) / stage.width(), sy = double(canvas.height()) / stage.height();
    canvas.setFilterScale(sx, sy);
    // The tree is only read while drawing; Stage offers its root as mutable only.
    auto& root = const_cast<rt::Stage&>(stage).root();
    rt::drawTree(canvas, root, rt::Matrix::scaling(sx, sy));
    canvas.resetState();
    canvas.endFrame();
}

bool writeCanvasPng(const CairoCanvas& canvas, const std::string& path, std::string* error) {
    cairo_surface_flush(canvas.surface());
    cairo_status_t status = cairo_surface_write_to_png(canvas.surface(), path.c_str());
    if (status == CAIRO_STATUS_SUCCESS) return true;
    if (error) *error = "cannot write " + path + ": " + cairo_status_to_string(status);
    return false;
}

bool writeStagePng(const rt::Stage& stage, const std::string& path, double scale, std::string* error) {
    // The negated test also catches NaN, which fails every comparison.
    if (!(scale > 0) || !std::isfinite(scale)) {
        if (error) *error = "snapshot scale must be a positive number";
        return false;
    }
    long w = std::lround(stage.width() * scale), h = std::lround(stage.height() * scale);
    // Checked before the canvas exists, so an oversized request costs no memory. The lower bound
    // catches scales so small that a side rounds to 0.
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
        if (error) *error = "snapshot size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
        return false;
    }
    CairoCanvas canvas{int(w), int(h)};
    if (!canvas.ok()) {
        if (error) *error = "cannot create a " + std::to_string(w) + "x" + std::to_string(h) + " surface";
        return false;
    }
    renderStage(stage, canvas);
    return writeCanvasPng(canvas, path, error);
}

}  // namespace hosts
