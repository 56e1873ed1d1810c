// A small white canvas and colour checks for the Cairo canvas tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/cairo/cairo_canvas.h"

namespace cairo_test {

inline std::string hex(rt::Argb c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", c);
    return buf;
}

// Whether every channel is within `tolerance` of the expected colour.
inline ::testing::AssertionResult near(rt::Argb actual, rt::Argb expected, int tolerance = 3) {
    auto diff = [](unsigned a, unsigned b) { return std::abs(int(a) - int(b)); };
    int worst =
        std::max({diff(rt::alphaOf(actual), rt::alphaOf(expected)), diff(rt::redOf(actual), rt::redOf(expected)),
                  diff(rt::greenOf(actual), rt::greenOf(expected)), diff(rt::blueOf(actual), rt::blueOf(expected))});
    if (worst <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel " << hex(actual) << ", expected " << hex(expected) << " within "
                                         << tolerance;
}

constexpr rt::Argb kWhite = 0xFFFFFFFF;
constexpr rt::Argb kRed = 0xFFFF0000;
constexpr rt::Argb kBlue = 0xFF0000FF;
constexpr rt::Argb kBlack = 0xFF000000;

class CanvasTest : public ::testing::Test {
protected:
    CanvasTest() { canvas.clear(kWhite); }
    rt::Argb at(int x, int y) const { return canvas.pixel(x, y); }
    void fillRect(double x, double y, double w, double h, rt::Argb color) {
        canvas.fillPath(rt::Path().rect(x, y, w, h), rt::Paint::solid(color), rt::FillRule::NonZero);
    }
    // Whether any pixel of the box differs from white.
    bool inkIn(int x0, int y0, int x1, int y1) const {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (at(x, y) != kWhite) return true;
        return false;
    }

    hosts::CairoCanvas canvas{100, 100};
};

}  // namespace cairo_test
