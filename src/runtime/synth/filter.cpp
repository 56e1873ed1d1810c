#include "filter.h"

#include <cmath>

#include "det_math.h"

namespace rt::synth {

void Filter::setCutoff(double hz, double q) {
    const double nyquistShare = hz / sampleRate_;
    const double f = nyquistShare < 1e-5 ? 1e-5 : (nyquistShare > 0.49 ? 0.49 : nyquistShare);
    const double g = detTanHalfTurns(f);  // tan(pi f): prewarped cutoff
    const double k = 1.0 / (q < 0.05 ? 0.05 : q);
    k_ = float(k);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    a1_ = float(a1);
    a2_ = float(g * a1);
    a3_ = float(g * g * a1);
    g1_ = float(g / (1.0 + g));
}

// The trapezoidal state-variable filter, with its state update multiplied
// out into a 2 x 2 matrix so that each sample's dependency chain is short:
//   band = a1 s1 + a2 (x - s2),  low = s2 + a2 s1 + a3 (x - s2),
//   s1' = 2 band - s1,  s2' = 2 low - s2.
template <FilterType kType>
void Filter::runSvf(float* buf, int n, float& s1, float& s2) const {
    const float a1 = a1_, a2 = a2_, a3 = a3_, k = k_;
    const float m11 = 2 * a1 - 1, m12 = -2 * a2, b1 = 2 * a2;
    const float m21 = 2 * a2, m22 = 1 - 2 * a3, b2 = 2 * a3;
    for (int i = 0; i < n; ++i) {
        const float x = buf[i];
        const float band = a1 * s1 + a2 * (x - s2);
        const float low = s2 + a2 * s1 + a3 * (x - s2);
        const float next1 = m11 * s1 + m12 * s2 + b1 * x;
        s2 = m21 * s1 + m22 * s2 + b2 * x;
        s1 = next1;
        if constexpr (kType == FilterType::LowPass) buf[i] = low;
        if constexpr (kType == FilterType::HighPass) buf[i] = x - k * band - low;
        if constexpr (kType == FilterType::BandPass) buf[i] = k * band;
    }
}

void Filter::process(float* buf, int n) {
    float s1 = s1_, s2 = s2_;
    switch (type_) {
        case FilterType::None:
            return;
        case FilterType::LowPass:
            runSvf<FilterType::LowPass>(buf, n, s1, s2);
            break;
        case FilterType::HighPass:
            runSvf<FilterType::HighPass>(buf, n, s1, s2);
            break;
        case FilterType::BandPass:
            runSvf<FilterType::BandPass>(buf, n, s1, s2);
            break;
        case FilterType::OnePoleLow:
        case FilterType::OnePoleHigh: {
            // The state moves by 2g of the way to the input each sample; the
            // output by g. Written so the state's own chain is one multiply-add.
            const float g = g1_, keep = 1.0f - 2.0f * g1_, take = 2.0f * g1_;
            const bool high = type_ == FilterType::OnePoleHigh;
            for (int i = 0; i < n; ++i) {
                const float x = buf[i];
                const float low = s1 + g * (x - s1);
                s1 = keep * s1 + take * x;
                buf[i] = high ? x - low : low;
            }
            break;
        }
    }
    // Decayed states would otherwise sink into denormals, which are slow.
    s1_ = std::fabs(s1) < 1e-15f ? 0.0f : s1;
    s2_ = std::fabs(s2) < 1e-15f ? 0.0f : s2;
}

}  // namespace rt::synth
