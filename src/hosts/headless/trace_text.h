// Formatting shared by the headless host's trace lines.
#pragma once

#include <string>

namespace hosts {

// A number with at most three decimals and no trailing zeros: 0.5, 1, 0.333.
std::string traceNumber(double v);

// Text made safe for one trace line: control characters become \n, \t or \xNN.
std::string traceText(const std::string& s);

}  // namespace hosts
