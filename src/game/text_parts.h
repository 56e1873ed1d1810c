// The game's text fields, laid out over the art: the art is drawn without
// text, and each screen's words live in one table of these rows.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/symbol.h"

namespace game {

struct TextPart {
    const char* symbol;    // the clip symbol the field goes into
    const char* instance;  // its instance name
    const char* span;      // frames of that symbol: "" all, "start", "2-6", "start-ins"
    double x, y, width, height;
    double size;
    bool bold;
    rt::Argb color;
    rt::TextAlign align;
    const char* text;
    bool wrap = false;
    // Drawn just below this part of the symbol (an overlay that must cover the
    // text); nullptr: on top of everything the symbol draws.
    const char* below = nullptr;
};

// Adds each row as a text field on top of its symbol's drawing. Throws
// std::runtime_error naming the row when its symbol or span does not exist.
void addTextParts(rt::SymbolLibrary& library, const std::vector<TextPart>& parts);

}  // namespace game
