#include "shell_texts.h"

namespace game {

// Filled in with the screens' art.
const std::vector<TextPart>& shellTexts() {
    static const std::vector<TextPart> rows = {};
    return rows;
}

}  // namespace game
