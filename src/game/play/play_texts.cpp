#include "play_texts.h"

namespace game {

// Filled in with the play screen's art.
const std::vector<TextPart>& playTexts() {
    static const std::vector<TextPart> rows = {};
    return rows;
}

}  // namespace game
