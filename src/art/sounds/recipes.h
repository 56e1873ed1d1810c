// One function per sound, each building that sound's recipe.
#pragma once

#include "runtime/synth/recipe.h"

namespace art::recipes {

rt::synth::Recipe music();
rt::synth::Recipe arrow();
rt::synth::Recipe collect();
rt::synth::Recipe fix();
rt::synth::Recipe door();
rt::synth::Recipe button();
rt::synth::Recipe puzzleSolved();
rt::synth::Recipe paper();
rt::synth::Recipe pour();
rt::synth::Recipe move();
rt::synth::Recipe key();
rt::synth::Recipe escape();

}  // namespace art::recipes
