// The walkthrough's next step in words, for when no video can play: from the
// play in progress, the next move on the room's objects of a plan to the
// escape ("Drop the key on the wardrobe's lock"), as the phrase table words
// it. Every step it gives can be taken now, after walking to its view.
#pragma once

#include <string>
#include <vector>

#include "game/state/my_var.h"

namespace game::solver {

// "" once the escape has happened, or when no step is left.
std::string nextStep(const MyVarRecord& record, const std::vector<std::string>& held, const std::string& view);

}  // namespace game::solver
