// Colour transforms and the blend modes of offscreen drawing. All colours are
// straight (not premultiplied) ARGB; results are rounded the same way everywhere.
#pragma once

#include <cstdint>

#include "runtime/graphics.h"

namespace rt {

// Each channel becomes clamp(c * multiplier + offset, 0, 255).
struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

    Argb apply(Argb c) const { return apply(c, 1); }
    // `alphaScale` (layer opacity times object alpha) multiplies the colour's
    // alpha before the transform; the result is rounded once, at the end.
    Argb apply(Argb c, double alphaScale) const;
};

enum class BlendMode : std::uint8_t {
    Normal,      // source over destination
    Difference,  // each colour channel becomes |destination - source|
};

// Composites `src` onto `dst`. The source's alpha weighs the blended colour
// against what was there; an opaque target keeps alpha 255 whatever is drawn.
Argb blendPixel(Argb dst, Argb src, BlendMode mode, bool opaqueTarget);

}  // namespace rt
