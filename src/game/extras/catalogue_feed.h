// Reading the catalogue feed: the entries of one category, and a game's
// number as the click counter wants it.
#pragma once

#include <string>
#include <vector>

#include "runtime/xml.h"

namespace game {

struct CatalogueEntry {
    std::string title;  // game_name
    std::string icon;   // icon: the address of its picture
    std::string store;  // goole_play_link: its store page
    double id = 0;      // id, read as a number
};

// The category element a menu digit names ("1" Escape_Game .. "4"
// Hidden_Objects); nullptr for anything else.
const char* categoryName(const std::string& digit);

// Every `data` entry of every category element of that name under the root,
// in document order. A missing child reads as the empty text.
std::vector<CatalogueEntry> readCategory(const rt::XmlElement& root, const std::string& digit);

// A feed's text read as a number: optional spaces, an optional sign, digits
// with an optional fraction and exponent, optional spaces. Anything else
// (letters, hex, an empty text, a number too big to be finite) reads as 0, so
// a hostile id can only ever become a plain number in the counter's address.
double feedNumber(const std::string& text);

// A number in decimal for an address: integers without a fraction ("42"),
// others in the shortest form that reads back the same ("12.5").
std::string decimalText(double value);

}  // namespace game
