// Level measurements of rendered PCM, for tests and review tools.
#pragma once

#include "../platform.h"

namespace rt::synth {

struct Levels {
    double seconds = 0;
    double peakDb = -200;  // dBFS, -200 for silence
    double rmsDb = -200;
};

Levels measure(const PcmSound& pcm);

}  // namespace rt::synth
