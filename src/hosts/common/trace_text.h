// Formatting for one line of a trace or log: the headless host's trace, and
// the native host's log of addresses it refused (which may hold anything).
#pragma once

#include <string>

namespace hosts {

// A number with at most three decimals and no trailing zeros: 0.5, 1, 0.333.
std::string traceNumber(double v);

// Text made safe for one trace line: control characters become \n, \t or \xNN.
std::string traceText(const std::string& s);

}  // namespace hosts
