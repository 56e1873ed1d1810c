// Envelopes: the ADSR of a note's level, and breakpoint curves for anything
// else that moves over time (pitch glides, filter sweeps, swells).
#pragma once

#include <initializer_list>
#include <vector>

namespace rt::synth {

// Attack rises linearly to 1; decay and release fall exponentially, reaching
// a thousandth (-60 dB) of the way left after their time. The gate is how
// long the note is held; a note released during its attack or decay releases
// from wherever it got to. Times in seconds.
struct Adsr {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 1.0;
    double release = 0.05;

    double valueAt(double t, double gate) const;
    // Level reached at time t while the gate is still held.
    double heldValueAt(double t) const;
    // Level `since` seconds into the release, from the level `from`.
    double releasedValueAt(double since, double from) const;
    double end(double gate) const { return gate + release; }
};

// A struck sound: a short attack, then an exponential fall to nothing.
inline Adsr percussive(double decay, double attack = 0.002, double release = 0.05) {
    return Adsr{attack, decay, 0.0, release};
}

struct Breakpoint {
    double time;
    double value;
};

// A curve through breakpoints, in time order; flat before the first and after
// the last. Linear between points, or exponential (constant ratio per second,
// for frequencies: all values must then be above zero).
struct Curve {
    std::vector<Breakpoint> points;
    bool exponential = false;

    Curve() = default;
    Curve(std::initializer_list<Breakpoint> p, bool exp = false) : points(p), exponential(exp) {}
    // A constant.
    static Curve flat(double v) { return Curve{{{0.0, v}}}; }

    bool empty() const { return points.empty(); }
    double valueAt(double t) const;
};

}  // namespace rt::synth
