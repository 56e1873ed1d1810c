// The sample-buffer arithmetic of a mix, each on a range of a buffer so that
// a long buffer can be worked through in slices with the same results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt::synth {

// dst[i] += gain * src[i] for n samples.
void addScaled(float* dst, const float* src, float gain, std::size_t n);
// buf[i] *= gain for n samples.
void scale(float* buf, float gain, std::size_t n);
// The largest magnitude among n samples (0 for none).
float peakOf(const float* buf, std::size_t n);

// Doubles the sample rate of `half` into `full` (already sized) for the half
// samples [from, to): the even samples are the originals, the odd ones a
// four-point cubic between them. In a loop the neighbours wrap around;
// otherwise beyond the ends is silence.
void upsampleTwice(const std::vector<float>& half, std::vector<float>& full, bool loop, std::size_t from,
                   std::size_t to);

// A raised-cosine ramp from 0 to 1 over the first n samples (or, with `out`,
// down to 0 over the last n), applied to its steps [from, to).
void fade(std::vector<float>& buf, std::size_t n, bool out, std::size_t from, std::size_t to);

// Below this a one-shot's end counts as silent (about -70 dBFS).
constexpr float kSilent = 3.0e-4f;

// Where a loop should start: the quietest upward zero crossing within 10 ms
// of the downbeat, so the first and last samples both sit next to zero and
// still meet smoothly; 0 when there is none.
std::size_t loopStart(const std::vector<float>& buf, int sampleRate);

// Floats in [-1, 1] as 16-bit samples: rounded half away from zero, clamped.
void toSamples(const float* src, std::int16_t* dst, std::size_t n);

}  // namespace rt::synth
