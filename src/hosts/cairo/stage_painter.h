// Draws a stage over and over, each time only where it changed.
//
// Cairo's antialiasing and its gradients come out a shade different where a
// clip cuts a path or narrows what an operation covers, so paths are never
// clipped: the objects that reach the changed part are drawn whole, exactly
// as a full drawing draws them, onto a working canvas whose pixels outside
// the changed part are left as they happen to be; only the changed part is
// taken from it, onto the picture the host shows. What keeps this cheap is
// that the rooms' big shapes are drawn from rasters (see render.cpp), and a
// raster's blit, whole pixels onto whole pixels, is clipped to the changed
// part and is the same clipped or not.
#pragma once


#include "hosts/cairo/cairo_canvas.h"
#include "hosts/cairo/stage_render.h"
#include "runtime/damage.h"
#include "runtime/function.h"
#include "runtime/stage.h"

namespace hosts {

class StagePainter {
public:
    // A working canvas of width x height device pixels.
    StagePainter(int width, int height);
    bool ok() const { return work_.ok(); }
    int width() const { return work_.width(); }
    int height() const { return work_.height(); }

    // The canvas drawn on: text is measured on it (Stage::takeDamage).
    CairoCanvas& work() { return work_; }

    // What the host draws over the stage, in the same pass: `stageToDevice`
    // maps stage coordinates to the canvas's pixels.
    using Overlay = rt::Function<void(rt::Canvas&, const rt::Matrix& stageToDevice)>;

    // Draws what `changed` covers (stage coordinates, from Stage::takeDamage;
    // all of it when all()) and then `over`. Returns the device pixels that
    // hold the stage's picture now, empty when nothing changed; take them
    // with copyTo or pixels(), the rest of the working canvas is not the picture.
    rt::DamageRegion paint(const rt::Stage& stage, const rt::DamageRegion& changed, const Overlay& over = {},
                           rt::Argb background = kStageBackground);

    // Copies the region's pixels onto `shown`, a canvas of the same size.
    void copyTo(CairoCanvas& shown, const rt::DamageRegion& region);

    // Premultiplied ARGB words of the working canvas and their row stride in bytes.
    const unsigned char* pixels();
    int stride() const;

private:
    CairoCanvas work_;
};

}  // namespace hosts
