// Decimal numbers to and from text, without the C library's printf and strtod
// (whose locale and long-double machinery the phone build would otherwise carry).
#pragma once

#include <string>
#include <string_view>

namespace rt {

// Reads `text`, all of it, as a decimal number: an optional sign, digits with
// an optional fraction (".5" and "5." too), an optional exponent. No spaces,
// hex, "inf" or "nan"; a number too large for a double is no number. Exact
// (correctly rounded) for up to 15 significant digits and powers of ten up to
// 22; within a few units of the last place beyond.
bool readNumber(std::string_view text, double& out);

// `v` rounded half away from zero to at most `decimals` (0..9) decimals, without
// trailing zeros or "-0": 2.5 -> "2.5", 1e20 -> "100000000000000000000". NaN and
// the infinities come out as "NaN", "Infinity", "-Infinity".
std::string decimalText(double v, int decimals);

}  // namespace rt
