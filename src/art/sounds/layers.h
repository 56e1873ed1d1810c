// Short constructors for the layers the cue recipes are made of.
#pragma once

#include "runtime/synth/recipe.h"

namespace art::layers {

// Filtered white noise.
inline rt::synth::Layer noise(rt::synth::FilterType type, rt::synth::Curve cutoff, double q, rt::synth::Adsr amp,
                              double level = 1.0) {
    rt::synth::Layer l;
    l.wave = rt::synth::Wave::Noise;
    l.filter = type;
    l.cutoff = std::move(cutoff);
    l.q = q;
    l.amp = amp;
    l.level = level;
    return l;
}

// A tone at a fixed frequency, whatever the note.
inline rt::synth::Layer tone(rt::synth::Wave wave, double hz, rt::synth::Adsr amp, double level = 1.0) {
    rt::synth::Layer l;
    l.wave = wave;
    l.fixedHz = hz;
    l.amp = amp;
    l.level = level;
    return l;
}

// A tone at a multiple of the note's frequency.
inline rt::synth::Layer partial(double ratio, rt::synth::Adsr amp, double level = 1.0) {
    rt::synth::Layer l;
    l.ratio = ratio;
    l.amp = amp;
    l.level = level;
    return l;
}

inline rt::synth::Instrument instrument(std::vector<rt::synth::Layer> layers, double gain = 1.0) {
    rt::synth::Instrument i;
    i.layers = std::move(layers);
    i.gain = gain;
    return i;
}

// A note of a cue: at 60 beats per minute, beats are seconds.
inline rt::synth::Note at(double seconds, int instrument = 0, double length = 0.05, double velocity = 1.0,
                          double pitch = 60) {
    return rt::synth::Note{seconds, length, pitch, velocity, instrument};
}

}  // namespace art::layers
