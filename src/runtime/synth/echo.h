// A feedback echo with a darkening repeat: each echo comes back quieter and
// softer, as from a wall.
#pragma once

#include <vector>

#include "filter.h"

namespace rt::synth {

struct EchoSpec {
    double time = 0.3;       // seconds between repeats
    double feedback = 0.35;  // level of each repeat relative to the one before
    double dampHz = 3000;    // one-pole low pass on every pass through the loop
    double level = 0.0;      // wet level added to the mix; 0: no echo
};

class Echo {
public:
    Echo(const EchoSpec& spec, int sampleRate);
    // Replaces buf with the echoes of what it held (the wet signal only).
    void process(float* buf, int n);

private:
    std::vector<float> line_;
    std::size_t pos_ = 0;
    float feedback_;
    Filter damp_;
};

}  // namespace rt::synth
