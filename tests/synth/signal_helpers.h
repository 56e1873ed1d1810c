// Measurements on rendered signals shared by the synthesiser's tests.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace synth_test {

constexpr int kRate = 22050;

// Upward zero crossings of a signal.
inline int risingCrossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

inline double rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = 0) {
    if (to == 0 || to > s.size()) to = s.size();
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

inline double peak(const std::vector<float>& s) {
    double p = 0;
    for (float v : s) p = std::max(p, double(std::fabs(v)));
    return p;
}

// Amplitude of the component of s at `hz` (Goertzel), for a sine of amplitude A about A.
inline double amplitudeAt(const std::vector<float>& s, double hz, int rate = kRate) {
    const double w = 2 * M_PI * hz / rate, c = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (float v : s) {
        const double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2 * std::sqrt(std::max(0.0, power)) / double(s.size());
}

inline double db(double ratio) { return 20 * std::log10(ratio); }

}  // namespace synth_test
