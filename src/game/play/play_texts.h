// The words of the play screen: the timer, the help overlay and its panels.
#pragma once

#include <vector>

#include "game/text_parts.h"

namespace game {

const std::vector<TextPart>& playTexts();

}  // namespace game
