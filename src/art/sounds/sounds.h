// The game's sounds: the music loop "bg" and the eleven cues, rendered from
// their recipes. The shell renders each one at start-up and registers it
// with the platform under its name.
#pragma once

#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime/synth/recipe.h"

namespace art {

// Every sound's name, the music "bg" first.
const std::vector<std::string>& soundNames();

// The recipe of a sound; nullptr for an unknown name.
const rt::synth::Recipe* soundRecipe(const std::string& name);

// The sound as 16-bit mono PCM; no samples for an unknown name.
rt::PcmSound renderSound(const std::string& name);

}  // namespace art
