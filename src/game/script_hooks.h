// What a script of the headless runner may do to the game beyond input.
#pragma once

#include <string>

#include "runtime/stage.h"

namespace game {

// Sets a progress flag of MyVar, to set a state deep in the level up in a
// few lines. Allowed before the play screen exists (its views then restore
// from the flags) and while it shows with the input lock free, that is,
// while no object animates; refused while the lock is held, when an
// animation's own flag writes could contradict it. A flag set while a view
// shows takes effect when a view is next entered.
bool setFlagFromScript(rt::Stage& stage, const std::string& name, bool value, std::string& error);

}  // namespace game
