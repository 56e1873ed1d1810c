/*
 * Builds the voices that recipes play, each from layers with their own envelopes. Every call
 * returns a fresh Instrument by value, so a recipe can change its gain or echoSend without
 * affecting another's. Fields left unset keep their defaults.
 */
#include "instruments.h"

namespace art::instruments {

using namespace rt::synth;

Instrument softKeys() {
    Layer tone;
    tone.wave = Wave::Sine;
    // Zero sustain lets even a held note die away.
    tone.amp = Adsr{0.004, 2.2, 0.0, 0.4};
    tone.fmRatio = 1.0;
    tone.fmIndex = 1.4;
    tone.fmDecay = 0.5;
    Instrument i;
    i.layers = {tone};
    return i;
}

Instrument bell(double decay) {
    Layer fundamental;
    fundamental.amp = Adsr{0.002, decay, 0.0, 0.3};
    fundamental.fmRatio = 3.5;
    fundamental.fmIndex = 0.6;
    fundamental.fmDecay = 0.15;
    Layer overtone;  // the bright, quickly dying partial that makes it ring like metal
    overtone.ratio = 2.76;
    overtone.level = 0.22;
    // The upper partials scale with decay, so they fade before the fundamental at any length: 1.1
    // gives 0.33 here and 0.55 for the octave.
    overtone.amp = Adsr{0.001, decay * 0.3, 0.0, 0.1};
    Layer octave;
    octave.ratio = 2.0;
    octave.level = 0.18;
    octave.amp = Adsr{0.002, decay * 0.5, 0.0, 0.2};
    Instrument i;
    i.layers = {fundamental, overtone, octave};
    return i;
}

Instrument bass() {
    Layer sine;
    sine.amp = Adsr{0.012, 1.6, 0.35, 0.5};
    Layer edge;
    edge.wave = Wave::Triangle;
    edge.level = 0.35;
    edge.amp = Adsr{0.012, 0.8, 0.2, 0.4};
    Instrument i;
    i.layers = {sine, edge};
    return i;
}

Instrument pad() {
    Layer a;
    a.wave = Wave::Saw;
    a.detuneCents = -7;
    a.randomPhase = true;
    a.level = 0.5;
    a.amp = Adsr{1.2, 1.5, 0.75, 1.4};
    a.flutter = {0.7, 0.12};
    // Copied after a is complete, so the two differ only in detune, 14 cents apart.
    Layer b = a;
    b.detuneCents = 7;
    Instrument i;
    i.layers = {a, b};
    i.busFilter = FilterType::LowPass;
    i.busCutoffHz = 1100;
    i.busQ = 0.6;
    return i;
}

Instrument brass() {
    Layer saw;
    saw.wave = Wave::Saw;
    saw.amp = Adsr{0.04, 0.4, 0.75, 0.12};
    saw.filter = FilterType::LowPass;
    saw.cutoffFollowsPitch = true;
    // Multiples of the note's frequency, not hertz, because cutoffFollowsPitch is set.
    saw.cutoff = Curve({{0.0, 1.5}, {0.09, 6.0}, {0.5, 3.5}}, true);
    saw.q = 0.9;
    saw.vibratoHz = 5.0;
    saw.vibratoDepth = 0.06;
    Layer second = saw;
    second.detuneCents = 9;
    second.level = 0.6;
    second.randomPhase = true;
    Instrument i;
    i.layers = {saw, second};
    return i;
}

}  // namespace art::instruments
