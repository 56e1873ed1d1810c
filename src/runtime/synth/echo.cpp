#include "echo.h"

#include <algorithm>

namespace rt::synth {

Echo::Echo(const EchoSpec& spec, int sampleRate)
    : line_(std::size_t(spec.time * sampleRate + 0.5) > 0 ? std::size_t(spec.time * sampleRate + 0.5) : 1, 0.0f),
      feedback_(float(spec.feedback)),
      damp_(FilterType::OnePoleLow, sampleRate) {
    damp_.setCutoff(spec.dampHz);
}

void Echo::process(float* buf, int n) {
    // Work in runs that do not cross the end of the circular line.
    const std::size_t size = line_.size();
    int done = 0;
    while (done < n) {
        const int chunk = int(std::min<std::size_t>(size - pos_, std::size_t(n - done)));
        float* line = line_.data() + pos_;
        float* io = buf + done;
        // The line holds what comes out now; replace it with what comes out
        // one delay later: the input plus the damped repeat.
        float tmp[256];
        for (int start = 0; start < chunk; start += 256) {
            const int m = std::min(256, chunk - start);
            for (int i = 0; i < m; ++i) tmp[i] = line[start + i];
            damp_.process(tmp, m);
            for (int i = 0; i < m; ++i) {
                const float out = line[start + i];
                line[start + i] = io[start + i] + feedback_ * tmp[i];
                io[start + i] = out;
            }
        }
        done += chunk;
        pos_ = (pos_ + std::size_t(chunk)) % size;
    }
}

}  // namespace rt::synth
