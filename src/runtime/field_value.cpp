/*
 * Turns a boolean, number or text value into text for display, with quotes marking the text kind.
 */
#include "field_value.h"

#include "number_text.h"

namespace rt {

std::string formatNumber(double v) { return decimalText(v, 3); }

std::string FieldValue::format() const {
    switch (kind) {
        case Kind::Bool: return boolean ? "true" : "false";
        case Kind::Number: return formatNumber(number);
        case Kind::Text: break;
    }
    std::string out = "\"";
    for (char c : text) {
        // Escaping keeps the closing quote unambiguous, and the newline case keeps the value on
        // one line.
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

}  // namespace rt
