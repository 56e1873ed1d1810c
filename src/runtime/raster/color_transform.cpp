#include "runtime/raster/color_transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/raster/fp_contract.h"

namespace rt {

namespace {

unsigned channel(double c, double multiplier, double offset) {
    double v = c * multiplier + offset;
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 255) return 255;
    return unsigned(std::floor(v + 0.5));
}

// num / den rounded to nearest, halves up; den > 0.
std::int64_t roundDiv(std::int64_t num, std::int64_t den) { return (2 * num + den) / (2 * den); }

// The general formula below with an opaque destination, without its divisions.
Argb blendOpaque(Argb dst, Argb src, BlendMode mode) {
    const unsigned sa = alphaOf(src);
    if (sa == 255 && mode == BlendMode::Normal) return src | 0xFF000000u;
    Argb out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const unsigned sc = (src >> shift) & 255, dc = (dst >> shift) & 255;
        const unsigned blended = mode == BlendMode::Normal ? sc : (dc > sc ? dc - sc : sc - dc);
        // Nearest whole value of v / 255 (255 is odd, so there are no ties).
        const unsigned v = sa * blended + (255 - sa) * dc + 128;
        out |= Argb((v + (v >> 8)) >> 8) << shift;
    }
    return out;
}

}  // namespace

Argb ColorTransform::apply(Argb c, double alphaScale) const {
    return argb(channel(alphaOf(c) * alphaScale, alphaMultiplier, alphaOffset),
                channel(redOf(c), redMultiplier, redOffset), channel(greenOf(c), greenMultiplier, greenOffset),
                channel(blueOf(c), blueMultiplier, blueOffset));
}

Argb blendPixel(Argb dst, Argb src, BlendMode mode, bool opaqueTarget) {
    const std::int64_t sa = alphaOf(src);
    if (sa == 0) return dst;
    if (opaqueTarget) return blendOpaque(dst, src, mode);
    const std::int64_t da = alphaOf(dst);
    // Separable blending: where the destination is transparent the source shows
    // as it is, where it is opaque the blend result B(dst, src) does; the
    // source's alpha then lays that over the destination.
    const std::int64_t outA255 = sa * 255 + (255 - sa) * da;
    std::int64_t out[3];
    for (int i = 0; i < 3; ++i) {
        const int shift = 16 - 8 * i;
        const std::int64_t sc = (src >> shift) & 255, dc = (dst >> shift) & 255;
        const std::int64_t blended = mode == BlendMode::Normal ? sc : std::llabs(dc - sc);
        const std::int64_t mixed = (255 - da) * sc + da * blended;
        out[i] = roundDiv(sa * mixed + (255 - sa) * da * dc, outA255);
    }
    const std::int64_t outA = roundDiv(outA255, 255);
    return argb(unsigned(outA), unsigned(out[0]), unsigned(out[1]), unsigned(out[2]));
}

}  // namespace rt
