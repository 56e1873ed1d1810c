// Reads the number lists of SVG attributes (path data, points, transforms):
// numbers separated by white space and at most one comma, where a sign or a
// second decimal point may also start the next number ("1.5.5-2").
#pragma once

#include <string>
#include <string_view>

namespace svg {

class NumberScanner {
public:
    explicit NumberScanner(std::string_view text) : text_(text) {}

    void skipSpace();
    // Skips white space and at most one comma.
    void skipSeparator();
    bool atEnd();
    // Whether the next token (after white space and one comma) starts a number.
    bool numberAhead();
    char peek();  // next character after white space; 0 at the end
    void advance() { ++pos_; }
    // The next number; throws ValueError when there is none.
    double number();
    // An arc flag: a single 0 or 1, which needs no separator after it.
    bool flag();
    size_t position() const { return pos_; }
    // A short excerpt from the current position, for messages.
    std::string here() const;

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// A whole attribute that must be exactly one number (an optional "px" unit allowed).
double parseLength(std::string_view text);
// A number or a percentage; percentages come back divided by 100 with isPercent set.
double parseNumberOrPercent(std::string_view text, bool& isPercent);

}  // namespace svg
