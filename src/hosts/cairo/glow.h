// The glow filter: the layer's alpha blurred, tinted and strengthened, drawn
// behind the layer's own pixels.
#pragma once

#include <cairo.h>

#include <vector>

#include "runtime/canvas.h"

namespace hosts {

// Blurs a w x h plane in place with `passes` box blurs, each averaging
// 2*radius+1 samples per axis; samples outside the plane count as zero.
void boxBlur(std::vector<float>& plane, int w, int h, int radiusX, int radiusY, int passes);

// Box radius in pixels for a blur amount given in stage units.
int blurRadius(double blur, double scale);

// A new premultiplied ARGB32 surface holding `content` (an image surface)
// over its glow, covering the part of `content` inside `inkBox` (device
// coordinates) grown by the blur's reach; its device offset places it where
// that part of `content` is. `scaleX`/`scaleY` convert the filter's blur from
// stage units to pixels. nullptr when nothing in the box has any coverage.
cairo_surface_t* createGlowComposite(cairo_surface_t* content, const rt::GlowFilter& glow, double scaleX, double scaleY,
                                     const rt::Rect& inkBox);

}  // namespace hosts
