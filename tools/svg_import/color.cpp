/*
 * Parses colour text into opaque ARGB values and replaces the alpha of existing ones. parseColor()
 * trims the text, then tries the hex form, the rgb() form and the name table in that order; text
 * that fits none of them ends in a ValueError quoting it. withAlpha() is separate because no
 * accepted form carries an alpha.
 */
#include "color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "import_error.h"
#include "number_scanner.h"

namespace svg {

namespace {

struct NamedColor {
    const char* name;
    rt::Argb value;
};

// The sixteen basic colours, plus the few extra names worth writing by hand.
const NamedColor kNamedColors[] = {
    {"black", 0xFF000000},   {"silver", 0xFFC0C0C0}, {"gray", 0xFF808080},  {"grey", 0xFF808080},
    {"white", 0xFFFFFFFF},   {"maroon", 0xFF800000}, {"red", 0xFFFF0000},   {"purple", 0xFF800080},
    {"fuchsia", 0xFFFF00FF}, {"green", 0xFF008000},  {"lime", 0xFF00FF00},  {"olive", 0xFF808000},
    {"yellow", 0xFFFFFF00},  {"navy", 0xFF000080},   {"blue", 0xFF0000FF},  {"teal", 0xFF008080},
    {"aqua", 0xFF00FFFF},    {"orange", 0xFFFFA500}, {"brown", 0xFFA52A2A}, {"gold", 0xFFFFD700},
};

// Returns -1 for a character that isn't a hex digit, which parseColor() turns into an error.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Returns a view into the caller's text, so that text must outlive the result. The casts matter
// because std::isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

unsigned channel(std::string_view part) {
    bool percent = false;
    double v = parseNumberOrPercent(part, percent);
    // A percentage is scaled as a fraction of 1, so 0.5 becomes 127.5 and rounds to 128. Values
    // out of range are clamped, not rejected: 300 gives 255.
    if (percent) v *= 255.0;
    return unsigned(std::lround(std::clamp(v, 0.0, 255.0)));
}

}  // namespace

rt::Argb parseColor(std::string_view text) {
    std::string_view t = trim(text);
    if (!t.empty() && t[0] == '#') {
        std::string_view hex = t.substr(1);
        int d[6];
        // This length check also protects d, which has room for six digits.
        if (hex.size() != 3 && hex.size() != 6)
            throw ValueError("colour \"" + std::string(t) + "\": use #rgb or #rrggbb");
        for (size_t i = 0; i < hex.size(); ++i) {
            d[i] = hexDigit(hex[i]);
            if (d[i] < 0) throw ValueError("colour \"" + std::string(t) + "\" has a non-hex digit");
        }
        // Multiplying by 17 doubles the digit: 8 becomes 0x88 and f becomes 0xFF, so #f80 equals
        // #ff8800.
        if (hex.size() == 3) return rt::argb(255, d[0] * 17, d[1] * 17, d[2] * 17);
        return rt::argb(255, d[0] * 16 + d[1], d[2] * 16 + d[3], d[4] * 16 + d[5]);
    }
    if (t.substr(0, 4) == "rgb(" && t.back() == ')') {
        std::string_view inner = t.substr(4, t.size() - 5);
        unsigned rgb[3];
        for (int i = 0; i < 3; ++i) {
            size_t comma = inner.find(',');
            // The first two values must be followed by a comma and the third must not. Two values
            // fail at i = 1, where the comma is missing, and four fail at i = 2, where there is
            // one too many.
            if ((i < 2) != (comma != std::string_view::npos))
                throw ValueError("colour \"" + std::string(t) + "\": rgb() takes three values");
            rgb[i] = channel(inner.substr(0, comma));
            inner = i < 2 ? inner.substr(comma + 1) : std::string_view{};
        }
        return rt::argb(255, rgb[0], rgb[1], rgb[2]);
    }
    for (const auto& c : kNamedColors)
        if (t == c.name) return c.value;
    throw ValueError("colour \"" + std::string(t) + "\" is not supported (use #rrggbb, rgb() or a basic name)");
}

rt::Argb withAlpha(rt::Argb c, double alpha) {
    // Clamps before scaling, so the result fits in eight bits; 0.5 gives 128. The colour's old
    // alpha is discarded, not multiplied in.
    unsigned a = unsigned(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
    return (c & 0x00FFFFFFu) | (rt::Argb(a) << 24);
}

}  // namespace svg
