/*
 * Vets XML text without parsing it: first the size, then each character, then a search for a
 * DOCTYPE. The result is null or a string literal that the caller must not free.
 */
#include "xml_guard.h"

#include <cstdint>

namespace hosts {

namespace {

// Length of the UTF-8 sequence at `i` whose code point XML allows, or 0.
std::size_t allowedCharAt(const std::string& s, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned b = byte(i);
    if (b < 0x80) return (b >= 0x20 || b == '\t' || b == '\n' || b == '\r') ? 1 : 0;
    // Continuation bytes and the leads 0xC0 and 0xC1 get 0, as none can start a valid sequence.
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
    if (n == 0 || b > 0xF4 || i + n > s.size()) return 0;
    // Keeps the lead byte's payload bits: for E2 82 AC, n is 3, the mask 0x0F leaves 2, and the
    // loop makes 0x82 and then 0x20AC.
    std::uint32_t cp = b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    static const std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF) return 0;       // overlong, or past Unicode
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;           // surrogates
    if (cp == 0xFFFE || cp == 0xFFFF) return 0;
    return n;
}

// Matches anywhere, even inside a comment or CDATA section. OR with 0x20 folds capitals to lower
// case.
bool hasDoctype(const std::string& s) {
    static const char kWord[] = "<!doctype";
    for (std::size_t at = s.find("<!"); at != std::string::npos; at = s.find("<!", at + 2)) {
        std::size_t k = 2;
        while (kWord[k] && at + k < s.size() && (s[at + k] | 0x20) == kWord[k]) ++k;
        if (!kWord[k]) return true;
    }
    return false;
}

}  // namespace

const char* xmlTextRefusal(const std::string& text) {
    if (text.size() > kMaxXmlBytes) return "text over the size cap";
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = allowedCharAt(text, i);
        if (n == 0) return "not UTF-8 text XML allows";
        i += n;
    }
    if (hasDoctype(text)) return "a DOCTYPE";
    return nullptr;
}

}  // namespace hosts
