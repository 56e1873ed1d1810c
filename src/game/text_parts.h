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

// The palette's text colours (cream on wood and teal, ink and deep teal on
// paper) and the alignments the tables use.
namespace text {
constexpr rt::Argb kCream = 0xFFF4E8CF;
constexpr rt::Argb kPale = 0xFFF7E6A8;
constexpr rt::Argb kInk = 0xFF3B2616;
constexpr rt::Argb kTeal = 0xFF2A5954;
constexpr rt::Argb kBrown = 0xFF5C3A21;
constexpr rt::TextAlign kLeft = rt::TextAlign::Left;
constexpr rt::TextAlign kCentre = rt::TextAlign::Center;
}  // namespace text

// Each table row: symbol, instance, span, x, y, width, height, size, bold,
// colour, align, text, wrap, below. Boxes sit on the drawings in their
// symbol's coordinates; a label centred in a button of height H at size S
// has y = H / 2 - (2 + 0.585 S).

// Adds each row as a text field on top of its symbol's drawing. Throws
// std::runtime_error naming the row when its symbol or span does not exist.
void addTextParts(rt::SymbolLibrary& library, const std::vector<TextPart>& parts);

}  // namespace game
