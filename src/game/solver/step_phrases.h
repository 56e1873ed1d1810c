// The phrases of the walkthrough's steps: one per kind of move and place,
// with the item's name put in.
#pragma once

#include <string>

#include "game/solver/level_model.h"

namespace game::solver {

std::string stepPhrase(const Move& move);
// An icon as the player calls it ("Key1": "key", "Hairpin1": "opened hairpin").
std::string itemName(const std::string& icon);

}  // namespace game::solver
