/*
 * Copies text while replacing malformed UTF-8 bytes with question marks. validUtf8 asks
 * sequenceLength about each position and either copies the whole sequence or substitutes one byte.
 * The output therefore has as many bytes as the input.
 */
#include "text_utf8.h"

namespace hosts {

namespace {

// Length of the well-formed sequence starting at s[i], or 0.
std::size_t sequenceLength(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    // A NUL byte counts as malformed, because it would end the text early once passed on as a C
    // string.
    if (lead < 0x80) return lead == 0 ? 0 : 1;
    std::size_t n;
    unsigned min;
    unsigned cp;
    if ((lead & 0xE0) == 0xC0) {
        // `min` is the smallest code point that needs this length. C3 A9 decodes to 0xE9 and
        // passes; C0 80 decodes to 0, below 0x80, and is refused.
        n = 2, min = 0x80, cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, min = 0x800, cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, min = 0x10000, cp = lead & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not text.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = sequenceLength(text, i);
        if (n == 0) {
            out += '?';
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

}  // namespace hosts
