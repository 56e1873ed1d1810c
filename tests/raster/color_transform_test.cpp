// Colour transforms and blend modes, pixel by pixel.
#include "runtime/raster/color_transform.h"

#include <gtest/gtest.h>

namespace {

using rt::Argb;
using rt::BlendMode;
using rt::ColorTransform;

// Four multipliers, then four offsets, in the order red, green, blue, alpha. Offsets of 255 and
// -255 push a channel to its end of the range whatever the input, so even a fully transparent
// pixel comes out opaque red.
const ColorTransform kRed{1, 1, 1, 1, 255, -255, -255, 255};
const ColorTransform kWhite{1, 1, 1, 1, 255, 255, 255, 255};

struct TransformCase {
    const char* name;
    ColorTransform ct;
    Argb in;
    // Multiplies the input's alpha only; the colour channels are not scaled by it.
    double alphaScale;
    Argb out;
};

class Transform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(Transform, MapsEachChannel) {
    const TransformCase& c = GetParam();
    EXPECT_EQ(c.ct.apply(c.in, c.alphaScale), c.out) << std::hex << c.ct.apply(c.in, c.alphaScale);
}

// Each channel is multiplied, offset, rounded and clamped to 0..255. In "clamps_high" red is 192 *
// 2 = 384, cut to 255; in "clamps_low" green is 255 - 300 = -45, raised to 0. With both alpha
// factors at a half, 255 * 0.5 * 0.5 = 63.75 rounds to 64, which is 0x40. The case names become
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Transform,
    ::testing::Values(TransformCase{"identity", {}, 0x80112233, 1, 0x80112233},
                      TransformCase{"red_from_transparent_black", kRed, 0x00000000, 1, 0xFFFF0000},
                      TransformCase{"red_from_green", kRed, 0xFF00FF00, 1, 0xFFFF0000},
                      TransformCase{"red_from_half_white", kRed, 0x80FFFFFF, 1, 0xFFFF0000},
                      TransformCase{"red_from_faded", kRed, 0x12345678, 0.1, 0xFFFF0000},
                      TransformCase{"white_from_anything", kWhite, 0x12345678, 1, 0xFFFFFFFF},
                      // 127.5 rounds up.
                      TransformCase{"halves", {0.5, 0.5, 0.5, 0.5, 0, 0, 0, 0}, 0xFF804020, 1, 0x80402010},
                      TransformCase{"clamps_high", {2, 1, 1, 1, 0, 0, 0, 0}, 0xFFC00000, 1, 0xFFFF0000},
                      TransformCase{"clamps_low", {1, 1, 1, 1, 0, -300, 0, 0}, 0xFF00FF00, 1, 0xFF000000},
                      TransformCase{"alpha_scaled_then_rounded_once", {}, 0xFF000000, 0.5, 0x80000000},
                      TransformCase{
                          "alpha_scale_before_multiplier", {1, 1, 1, 0.5, 0, 0, 0, 0}, 0xFF000000, 0.5, 0x40000000}),
    [](const auto& info) { return std::string(info.param.name); });

struct BlendCase {
    const char* name;
    // Colours are not premultiplied: half-transparent white is 0x80FFFFFF.
    Argb dst, src;
    BlendMode mode;
    // When true, the destination counts as alpha 255 whatever it stores, and the result is opaque.
    bool opaqueTarget;
    Argb out;
};

class Blend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(Blend, Composites) {
    const BlendCase& c = GetParam();
    Argb got = rt::blendPixel(c.dst, c.src, c.mode, c.opaqueTarget);
    EXPECT_EQ(got, c.out) << std::hex << got;
}

// Half-transparent red over opaque blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 =
// 127, hence 0xFF80007F. Two alphas of 128 add up to 128 + 128 * 127 / 255 = 191.75, rounded to
// 0xC0. Difference takes the distance per channel, |128 - 255| = 127 for the grey case, and
// weights it by the source's alpha.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blend,
    ::testing::Values(
        BlendCase{"normal_opaque_source_replaces", 0xFF123456, 0xFFFF0000, BlendMode::Normal, true, 0xFFFF0000},
        BlendCase{"normal_half_white_on_black", 0xFF000000, 0x80FFFFFF, BlendMode::Normal, true, 0xFF808080},
        BlendCase{"normal_transparent_source_leaves", 0xFF123456, 0x00FFFFFF, BlendMode::Normal, true, 0xFF123456},
        BlendCase{"difference_red_then_white_is_cyan", 0xFFFF0000, 0xFFFFFFFF, BlendMode::Difference, true, 0xFF00FFFF},
        BlendCase{"difference_white_on_black_is_white", 0xFF000000, 0xFFFFFFFF, BlendMode::Difference, true,
                  0xFFFFFFFF},
        BlendCase{"difference_white_on_white_is_black", 0xFFFFFFFF, 0xFFFFFFFF, BlendMode::Difference, true,
                  0xFF000000},
        BlendCase{"difference_grey", 0xFF808080, 0xFFFFFFFF, BlendMode::Difference, true, 0xFF7F7F7F},
        BlendCase{"difference_weighted_by_source_alpha", 0xFF000000, 0x80FFFFFF, BlendMode::Difference, true,
                  0xFF808080},
        BlendCase{"opaque_target_ignores_stored_alpha", 0x00000000, 0x80FFFFFF, BlendMode::Normal, true, 0xFF808080},
        BlendCase{"transparent_target_takes_source", 0x00000000, 0x80FF0000, BlendMode::Normal, false, 0x80FF0000},
        BlendCase{"transparent_target_half_over_blue", 0xFF0000FF, 0x80FF0000, BlendMode::Normal, false, 0xFF80007F},
        BlendCase{"transparent_target_alpha_adds_up", 0x80000000, 0x80000000, BlendMode::Normal, false, 0xC0000000},
        BlendCase{"difference_onto_nothing_is_the_source", 0x00000000, 0xFFFF0000, BlendMode::Difference, false,
                  0xFFFF0000}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Runs every source alpha against a grid of colours, over two million pairs, so the two paths must
// round alike everywhere and not just in the cases above.
TEST(Blend, OpaqueTargetAgreesWithTheGeneralFormula) {
    // An opaque target is a transparent-capable one whose pixels all have alpha 255.
    for (BlendMode mode : {BlendMode::Normal, BlendMode::Difference})
        for (unsigned sa = 0; sa < 256; ++sa)
            for (unsigned sc = 0; sc < 256; sc += 3)
                for (unsigned dc = 0; dc < 256; dc += 5) {
                    // The channels are derived differently from one value, so that a swapped
                    // channel would show: sc = 30 gives 30, 225, 15. The destination's alpha must
                    // be 255, because the two paths part below that.
                    Argb src = rt::argb(sa, sc, 255 - sc, sc / 2), dst = rt::argb(255, dc, dc / 3, 255 - dc);
                    // ASSERT stops at the first mismatch instead of printing a message for each
                    // failing pair.
                    ASSERT_EQ(rt::blendPixel(dst, src, mode, true), rt::blendPixel(dst, src, mode, false))
                        << std::hex << dst << " " << src << " mode " << int(mode);
                }
}

}  // namespace
