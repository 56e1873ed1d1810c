// The words of the shell's screens, dialogs and panels, laid over their art.
#pragma once

#include <vector>

#include "game/text_parts.h"

namespace game {

const std::vector<TextPart>& shellTexts();

}  // namespace game
