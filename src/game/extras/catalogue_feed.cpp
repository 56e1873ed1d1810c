#include "catalogue_feed.h"

#include <charconv>
#include <cmath>
#include <cstdint>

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
bool isDigit(char c) { return c >= '0' && c <= '9'; }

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
    size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    // The grammar is checked here; from_chars then reads exactly that span.
    size_t i = b;
    if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < e && isDigit(text[i])) ++i, ++digits;
    if (i < e && text[i] == '.') {
        ++i;
        while (i < e && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < e && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < e && isDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return 0;
    }
    if (i != e) return 0;
    const char* first = text.data() + b + (text[b] == '+' ? 1 : 0);  // from_chars takes no '+'
    double value = 0;
    auto [end, ec] = std::from_chars(first, text.data() + e, value);
    if (ec != std::errc() || end != text.data() + e || !std::isfinite(value)) return 0;
    return value == 0 ? 0 : value;  // no "-0" in an address
}

std::string decimalText(double value) {
    if (!std::isfinite(value)) return "0";
    if (value == std::floor(value) && std::fabs(value) < 9.0e15) return std::to_string(std::int64_t(value));
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

}  // namespace game
