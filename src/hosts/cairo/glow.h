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

// A new premultiplied ARGB32 surface, the size and device offset of
// `content` (an image surface), holding `content` over its glow.
// `scaleX`/`scaleY` convert the filter's blur from stage units to pixels.
cairo_surface_t* createGlowComposite(cairo_surface_t* content, const rt::GlowFilter& glow, double scaleX,
                                     double scaleY);

}  // namespace hosts
