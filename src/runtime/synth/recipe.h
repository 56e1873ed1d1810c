// A sound as data: instruments made of layers, notes that play them, and
// what happens to the mix. Rendering a recipe (render.h) always gives the
// same samples.
#pragma once

#include <cstdint>
#include <vector>

#include "echo.h"
#include "envelope.h"
#include "filter.h"
#include "oscillator.h"

namespace rt::synth {

// A smooth random wander: `rate` new values per second, up to `depth` either way.
struct Wander {
    double rate = 0;
    double depth = 0;
};

// One generator of an instrument, with its own envelopes. All times are
// seconds from the moment the layer starts.
struct Layer {
    Wave wave = Wave::Sine;
    double level = 1.0;
    double ratio = 1.0;  // frequency as a multiple of the note's
    double fixedHz = 0;  // > 0: this frequency whatever the note
    double detuneCents = 0;
    double pulseWidth = 0.5;   // Pulse only
    bool randomPhase = false;  // start anywhere in the cycle (detuned stacks)
    // Layers of a note with the same stream (>= 0) share noise, wander and
    // phase, so one source can feed several filters; -1: a stream of its own.
    int randomStream = -1;
    double delay = 0;  // start this long after the note (held as long)

    Adsr amp;
    Curve gain;      // extra level over time (empty: 1)
    Wander flutter;  // random level wobble, depth as a share of the level

    Curve pitch;   // semitones added over time: glides and drops
    Wander drift;  // random pitch wander in semitones
    double vibratoHz = 0;
    double vibratoDepth = 0;  // semitones

    // Sine phase modulation: a sine modulator at fmRatio x the frequency,
    // index in radians, falling by e every fmDecay seconds (0: constant).
    double fmRatio = 0;
    double fmIndex = 0;
    double fmDecay = 0;

    FilterType filter = FilterType::None;
    Curve cutoff;  // Hz (or multiples of the frequency, see below)
    bool cutoffFollowsPitch = false;
    double q = 0.7071;
};

struct Instrument {
    std::vector<Layer> layers;
    double gain = 1.0;
    double echoSend = 0;  // share of this instrument sent to the echo
    // A filter over everything the instrument plays (cheaper than one per note).
    FilterType busFilter = FilterType::None;
    double busCutoffHz = 1000;
    double busQ = 0.7071;
    // Render at half the sample rate and interpolate up: half the cost, for
    // instruments with nothing to say above a quarter of the rate (soft
    // tones, filtered pads). Ignored for loops of an odd number of samples.
    bool halfRate = false;
};

// Times in beats of the recipe's tempo.
struct Note {
    double start = 0;
    double length = 1;      // how long the gate is held
    double pitch = 60;      // MIDI note number, fractions allowed
    double velocity = 1.0;  // level
    int instrument = 0;
};

struct Recipe {
    int sampleRate = 22050;
    double tempo = 60;  // beats per minute; at 60 a beat is a second
    std::vector<Instrument> instruments;
    std::vector<Note> notes;

    // > 0: a seamless loop of this many beats. Whatever sounds past the end
    // (releases, echoes) wraps around into the start, and the loop point is
    // moved by at most a few milliseconds onto a zero crossing.
    double loopBeats = 0;
    double tail = 0;  // one-shots: seconds kept after the last note ends

    EchoSpec echo;
    double highPassHz = 25;  // master: removes offset and rumble; 0 = off
    double lowPassHz = 0;    // master: 0 = off

    double peakDb = -3;     // the mix is scaled so its peak is this level
    double fadeIn = 0.002;  // seconds; one-shots start and end at zero
    double fadeOut = 0.02;
    std::uint64_t seed = 1;  // for noise, wander and random phases
};

}  // namespace rt::synth
