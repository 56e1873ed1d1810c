// The level's places and moves in the player's words.
#pragma once

#include <string>

#include "game/solver/level_model.h"

namespace game::solver {

// What the player sees in a view ("the side table").
std::string placeName(const std::string& view);
// A move as a sentence ("Take the key from the side table").
std::string moveWords(const Move& move);

}  // namespace game::solver
