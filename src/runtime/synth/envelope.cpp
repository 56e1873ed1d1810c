/*
 * Every level is computed directly from the time asked for, with no running state, so times can be
 * queried in any order.
 */
#include "envelope.h"

#include "det_math.h"

namespace rt::synth {

namespace {
constexpr double kLn1000 = 6.90775527898213705205;
}

double Adsr::heldValueAt(double t) const {
    if (t <= 0) return 0.0;
    if (t < attack) return t / attack;
    if (decay <= 0) return sustain;
    return sustain + (1.0 - sustain) * detExp(-kLn1000 * (t - attack) / decay);
}

double Adsr::releasedValueAt(double since, double from) const {
    // This also catches a release of zero before the division.
    if (since >= release) return 0.0;
    return from * detExp(-kLn1000 * since / release);
}

double Adsr::valueAt(double t, double gate) const {
    if (t < gate) return heldValueAt(t);
    // A gate of 0.005 s with an attack of 0.01 s releases from 0.5.
    return releasedValueAt(t - gate, heldValueAt(gate));
}

double Curve::valueAt(double t) const {
    if (points.empty()) return 0.0;
    if (t <= points.front().time) return points.front().value;
    if (t >= points.back().time) return points.back().value;
    // t now lies strictly between the first and last times, so the search ends and b.time exceeds
    // a.time.
    std::size_t i = 1;
    while (points[i].time <= t) ++i;
    const Breakpoint& a = points[i - 1];
    const Breakpoint& b = points[i];
    const double f = (t - a.time) / (b.time - a.time);
    if (!exponential) return a.value + (b.value - a.value) * f;
    // Halfway from 100 to 400 this gives 200.
    return a.value * detExp2(f * detLog2(b.value / a.value));
}

}  // namespace rt::synth
