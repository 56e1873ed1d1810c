#include "catalogue_feed.h"

#include <cmath>
#include <cstdint>

#include "runtime/number_text.h"

namespace game {

const char* categoryName(const std::string& digit) {
    static const char* const names[] = {"Escape_Game", "Dress_up_Game", "Kissing_Game", "Hidden_Objects"};
    if (digit.size() != 1 || digit[0] < '1' || digit[0] > '4') return nullptr;
    return names[digit[0] - '1'];
}

namespace {

std::string childText(const rt::XmlElement& entry, const char* name) {
    const rt::XmlElement* c = entry.child(name);
    return c ? c->text : std::string();
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::vector<CatalogueEntry> readCategory(const rt::XmlElement& root, const std::string& digit) {
    std::vector<CatalogueEntry> entries;
    const char* name = categoryName(digit);
    if (!name) return entries;
    for (const rt::XmlElement& category : root.children) {
        if (category.name != name) continue;
        for (const rt::XmlElement& data : category.children) {
            if (data.name != "data") continue;
            entries.push_back({.title = childText(data, "game_name"),
                               .icon = childText(data, "icon"),
                               .store = childText(data, "goole_play_link"),
                               .id = feedNumber(childText(data, "id"))});
        }
    }
    return entries;
}

double feedNumber(const std::string& text) {
    size_t i = 0, e = text.size();
    while (i < e && isSpace(text[i])) ++i;
    while (e > i && isSpace(text[e - 1])) --e;
    double value = 0;
    if (!rt::readNumber(std::string_view(text).substr(i, e - i), value)) return 0;
    return value == 0 ? 0 : value;  // no "-0" in an address
}

std::string decimalText(double value) {
    // No whole number an address could carry, and nothing but digits in it.
    if (!std::isfinite(value) || std::fabs(value) >= 9.0e15) return "0";
    return rt::decimalText(value, 6);
}

}  // namespace game
