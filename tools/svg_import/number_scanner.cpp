/*
 * Turns attribute text into doubles by moving one position, pos_, forward over a view that is
 * never copied or changed. The reading calls skip white space and at most one comma first, then
 * consume exactly one token, so a caller can chain them without handling separators. Failed reads
 * throw ValueError with an excerpt taken at the offending token. The two free functions trim the
 * text, run a scanner over it and then insist that nothing is left.
 */
#include "number_scanner.h"

#include <cctype>
#include <cstdlib>

#include "import_error.h"

namespace svg {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

void NumberScanner::skipSpace() {
    while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
}

void NumberScanner::skipSeparator() {
    skipSpace();
    if (pos_ < text_.size() && text_[pos_] == ',') {
        ++pos_;
        skipSpace();
    }
}

bool NumberScanner::atEnd() {
    skipSpace();
    return pos_ >= text_.size();
}

char NumberScanner::peek() {
    skipSpace();
    return pos_ < text_.size() ? text_[pos_] : 0;
}

// Looks past a separator without consuming it: pos_ is restored, so a following number() starts
// from the same place. A sign followed by a point counts as a start, which lets "-.5" through;
// number() still throws if no digit comes after.
bool NumberScanner::numberAhead() {
    size_t save = pos_;
    skipSeparator();
    bool yes = false;
    if (pos_ < text_.size()) {
        char c = text_[pos_];
        char n = pos_ + 1 < text_.size() ? text_[pos_ + 1] : 0;
        yes = isDigit(c) || ((c == '-' || c == '+' || c == '.') && (isDigit(n) || (n == '.' && c != '.')));
    }
    pos_ = save;
    return yes;
}

double NumberScanner::number() {
    skipSeparator();
    size_t start = pos_;
    size_t i = pos_;
    if (i < text_.size() && (text_[i] == '+' || text_[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" pass while "-" or "." alone does
    // not. In "1.5.5-2" the scan stops at the second point, giving 1.5, then .5, then -2.
    size_t digits = 0;
    while (i < text_.size() && isDigit(text_[i])) ++i, ++digits;
    if (i < text_.size() && text_[i] == '.') {
        ++i;
        while (i < text_.size() && isDigit(text_[i])) ++i, ++digits;
    }
    if (digits == 0) throw ValueError("expected a number at \"" + here() + "\"");
    // An exponent only when digits follow, so "1e" is not swallowed whole.
    if (i < text_.size() && (text_[i] == 'e' || text_[i] == 'E')) {
        size_t j = i + 1;
        if (j < text_.size() && (text_[j] == '+' || text_[j] == '-')) ++j;
        if (j < text_.size() && isDigit(text_[j])) {
            while (j < text_.size() && isDigit(text_[j])) ++j;
            i = j;
        }
    }
    // strtod needs a terminated string, which a view into the middle of the text is not.
    std::string token(text_.substr(start, i - start));
    pos_ = i;
    return std::strtod(token.c_str(), nullptr);
}

bool NumberScanner::flag() {
    skipSeparator();
    // Takes a single character, so "0110" reads as flag 0, flag 1, and leaves "10" for the next
    // number().
    if (pos_ < text_.size() && (text_[pos_] == '0' || text_[pos_] == '1')) return text_[pos_++] == '1';
    throw ValueError("expected an arc flag (0 or 1) at \"" + here() + "\"");
}

std::string NumberScanner::here() const {
    std::string s(text_.substr(pos_, 16));
    if (pos_ >= text_.size()) return "<end>";
    return s;
}

double parseLength(std::string_view text) {
    std::string_view t = trim(text);
    // The size test keeps a bare "px" whole, so the error message can quote it.
    if (t.size() > 2 && t.substr(t.size() - 2) == "px") t.remove_suffix(2);
    NumberScanner s(t);
    double v = s.number();
    if (!s.atEnd()) throw ValueError("expected one number, got \"" + std::string(text) + "\"");
    return v;
}

double parseNumberOrPercent(std::string_view text, bool& isPercent) {
    std::string_view t = trim(text);
    isPercent = !t.empty() && t.back() == '%';
    if (isPercent) t.remove_suffix(1);
    NumberScanner s(t);
    double v = s.number();
    if (!s.atEnd()) throw ValueError("expected a number or a percentage, got \"" + std::string(text) + "\"");
    return isPercent ? v / 100.0 : v;
}

}  // namespace svg
