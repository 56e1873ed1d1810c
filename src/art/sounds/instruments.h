// Instruments shared by several sounds.
#pragma once

#include "runtime/synth/recipe.h"

namespace art::instruments {

// A warm electric-piano tone: a sine with a fading sine modulator.
rt::synth::Instrument softKeys();
// A small struck bell with an inharmonic overtone, for chimes and melodies.
rt::synth::Instrument bell(double decay);
// A rounded bass: sine with a little triangle.
rt::synth::Instrument bass();
// Two detuned saws with a slow swell, softened by a filter on the bus.
rt::synth::Instrument pad();
// A brassy saw stack whose filter opens as the note swells.
rt::synth::Instrument brass();

}  // namespace art::instruments
