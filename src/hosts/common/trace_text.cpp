/*
 * Formats numbers and text for one trace line, rounding numbers to a short form and escaping
 * control characters.
 */
#include "trace_text.h"

#include <cmath>
#include <cstdio>

namespace hosts {

std::string traceNumber(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    // Stripping stops at the decimal point, so zeros of the whole part survive: 100 goes from
    // "100.000" to "100." to "100".
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    // A tiny negative such as -0.0001 rounds to "-0.000" and would otherwise keep its sign.
    if (s == "-0") s = "0";
    return s;
}

std::string traceText(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace hosts
