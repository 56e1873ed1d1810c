// A named value the game exposes for inspection (the script runner's print).
#pragma once

#include <string>

namespace rt {

struct FieldValue {
    enum class Kind { Bool, Number, Text } kind = Kind::Text;
    bool boolean = false;
    double number = 0;
    std::string text;

    FieldValue() = default;
    FieldValue(bool b) : kind(Kind::Bool), boolean(b) {}
    FieldValue(int n) : kind(Kind::Number), number(n) {}
    FieldValue(double n) : kind(Kind::Number), number(n) {}
    FieldValue(const char* s) : kind(Kind::Text), text(s) {}
    FieldValue(std::string s) : kind(Kind::Text), text(std::move(s)) {}

    // true/false; numbers without trailing zeros (at most 3 decimals); text in double quotes.
    std::string format() const;
};

std::string formatNumber(double v);

}  // namespace rt
