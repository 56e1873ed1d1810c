// Transcendental functions built from + - * / only, so a recipe renders to
// the same samples on every host (libm implementations differ in the last
// bits). Accuracy is far beyond what 16-bit audio can show.
#pragma once

#include <cmath>

namespace rt::synth {

constexpr double kPi = 3.14159265358979323846;

// 2^x.
double detExp2(double x);
// e^x.
inline double detExp(double x) { return detExp2(x * 1.44269504088896340736); }
// log2(x) for x > 0.
double detLog2(double x);
// sin(2 pi x) for any x.
double detSinTurns(double x);
// cos(2 pi x) for any x.
inline double detCosTurns(double x) { return detSinTurns(x + 0.25); }
// tan(pi x) for x in (-0.5, 0.5).
inline double detTanHalfTurns(double x) { return detSinTurns(0.5 * x) / detCosTurns(0.5 * x); }

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz); fractions are cents / 100.
inline double noteHz(double midi) { return 440.0 * detExp2((midi - 69.0) / 12.0); }
// Linear gain of a level in decibels.
inline double dbToGain(double db) { return detExp2(db * (3.32192809488736234787 / 20.0)); }

}  // namespace rt::synth
