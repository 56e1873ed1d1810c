/*
 * Stateless loops that sum, scale, measure, resample, fade and finally round float samples to 16
 * bits. The simplest work in whole runs of kRun samples and finish the rest one by one, so any
 * length will do. The resampler and the fade derive each step from its index in the whole buffer,
 * not from the start of the slice.
 */
#include "buffer_ops.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"

namespace rt::synth {

namespace {
// Buffer arithmetic in fixed-size runs, which the compiler turns into vector code.
constexpr std::size_t kRun = 64;
}  // namespace

// The two buffers must not overlap, as __restrict promises.
void addScaled(float* __restrict dst, const float* __restrict src, float gain, std::size_t n) {
    std::size_t i = 0;
    for (; i + kRun <= n; i += kRun)
        for (std::size_t k = 0; k < kRun; ++k) dst[i + k] += gain * src[i + k];
    for (; i < n; ++i) dst[i] += gain * src[i];
}

void scale(float* buf, float gain, std::size_t n) {
    std::size_t i = 0;
    for (; i + kRun <= n; i += kRun)
        for (std::size_t k = 0; k < kRun; ++k) buf[i + k] *= gain;
    for (; i < n; ++i) buf[i] *= gain;
}

float peakOf(const float* buf, std::size_t n) {
    // One maximum per position in the run keeps the positions independent; they are folded into
    // one afterwards.
    float runPeak[kRun] = {};
    std::size_t i = 0;
    for (; i + kRun <= n; i += kRun)
        for (std::size_t k = 0; k < kRun; ++k) runPeak[k] = std::max(runPeak[k], std::fabs(buf[i + k]));
    float peak = 0;
    for (float p : runPeak) peak = std::max(peak, p);
    for (; i < n; ++i) peak = std::max(peak, std::fabs(buf[i]));
    return peak;
}

void upsampleTwice(const std::vector<float>& half, std::vector<float>& full, bool loop, std::size_t from,
                   std::size_t to) {
    const std::size_t m = half.size();
    if (m == 0) return;
    const auto at = [&](std::size_t k, int offset) {
        const std::ptrdiff_t i = std::ptrdiff_t(k) + offset;
        // Adding m keeps the remainder from going negative: with m = 8, index -1 becomes 7.
        if (loop) return half[std::size_t((i + std::ptrdiff_t(m)) % std::ptrdiff_t(m))];
        return i >= 0 && std::size_t(i) < m ? half[std::size_t(i)] : 0.0f;
    };
    // The weights -1, 9, 9, -1 over 16 sum to 1, so a constant signal passes unchanged.
    const auto between = [](float a, float b, float c, float d) { return (9.0f * (b + c) - (a + d)) * (1.0f / 16); };
    const std::size_t n = full.size();
    for (std::size_t k = from; k < to && 2 * k < n; ++k) {
        // Inside, all four neighbours exist and the slower bounds handling of `at` can be skipped.
        const bool inside = k >= 1 && k + 2 < m;
        full[2 * k] = k < m ? half[k] : 0.0f;
        if (2 * k + 1 < n)
            full[2 * k + 1] = inside ? between(half[k - 1], half[k], half[k + 1], half[k + 2])
                                     : between(at(k, -1), at(k, 0), at(k, 1), at(k, 2));
    }
}

void fade(std::vector<float>& buf, std::size_t n, bool out, std::size_t from, std::size_t to) {
    n = std::min(n, buf.size());
    // A single step would divide by zero below.
    if (n < 2) return;
    for (std::size_t i = from; i < std::min(to, n); ++i) {
        // With n = 5 the gains at steps 0, 2 and 4 are 0, 0.5 and 1; for a fade-out, step 0 is the
        // last sample.
        const double g = 0.5 - 0.5 * detCosTurns(0.5 * double(i) / double(n - 1));
        buf[out ? buf.size() - 1 - i : i] *= float(g);
    }
}

std::size_t loopStart(const std::vector<float>& buf, int sampleRate) {
    const std::size_t n = buf.size();
    if (n < 4) return 0;
    // At 22050 Hz this is 220 samples, or half the buffer if that is shorter.
    const std::size_t reach = std::min<std::size_t>(n / 2, std::size_t(sampleRate / 100));  // 10 ms
    std::size_t best = 0;
    float bestScore = std::fabs(buf[0]) + std::fabs(buf[n - 1]) + 1.0f;  // any crossing beats no crossing
    for (std::size_t d = 0; d <= reach; ++d) {
        for (std::size_t k : {d, (n - d) % n}) {
            const float before = buf[(k + n - 1) % n], at = buf[k];
            if (!(before < 0 && at >= 0)) continue;
            const float score = std::fabs(before) + std::fabs(at);
            // Strict, so on a tie the crossing nearer the downbeat stays.
            if (score < bestScore) {
                bestScore = score;
                best = k;
            }
        }
    }
    return best;
}

void toSamples(const float* __restrict src, std::int16_t* __restrict dst, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const float v = std::clamp(src[i], -1.0f, 1.0f) * 32767.0f;
        // The cast truncates, so half is added away from zero first: 0.5 gives 16383.5 and then
        // 16384. Full scale is symmetric, -32767 to 32767.
        dst[i] = std::int16_t(v + (v < 0 ? -0.5f : 0.5f));
    }
}

}  // namespace rt::synth
