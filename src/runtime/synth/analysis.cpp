/*
 * Takes the peak and the RMS in one pass over the samples of all channels together, while the
 * length counts per channel.
 */
#include "analysis.h"

#include <cmath>
#include <cstdlib>

namespace rt::synth {

Levels measure(const PcmSound& pcm) {
    Levels l;
    if (pcm.samples.empty() || pcm.sampleRate <= 0 || pcm.channels <= 0) return l;
    l.seconds = double(pcm.samples.size()) / pcm.channels / pcm.sampleRate;
    int peak = 0;
    double sumSquares = 0;
    for (std::int16_t s : pcm.samples) {
        // As an int, -32768 has the magnitude 32768, which reads a hair above 0 dBFS.
        peak = std::max(peak, std::abs(int(s)));
        sumSquares += double(s) * double(s);
    }
    const auto db = [](double v) { return v > 0 ? 20.0 * std::log10(v / 32767.0) : -200.0; };
    l.peakDb = db(peak);
    l.rmsDb = db(std::sqrt(sumSquares / double(pcm.samples.size())));
    return l;
}

}  // namespace rt::synth
