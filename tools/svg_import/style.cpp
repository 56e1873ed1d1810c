/*
 * Parses style properties, one name and value at a time, into the structures the caller holds.
 * applyProperty trims the value, then either copies the parent's field for "inherit" or hands the
 * text to the parser that fits the property. Properties of Style and the per-element ones in
 * ElementProps go to separate outputs. Values outside the accepted set throw ValueError instead of
 * falling back to a default.
 */
#include "style.h"

#include <cctype>

#include "color.h"
#include "import_error.h"
#include "number_scanner.h"

namespace svg {

// The casts matter: std::isspace is undefined for negative values, which plain char can hold for
// non-ASCII bytes.
std::string_view trimView(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

namespace {

// Must stay in step with the branches of applyProperty: a name listed here without a branch there
// passes isProperty and then throws as unsupported.
const char* const kProperties[] = {
    "fill",
    "fill-opacity",
    "fill-rule",
    "stroke",
    "stroke-width",
    "stroke-opacity",
    "stroke-linejoin",
    "stroke-linecap",
    "stroke-miterlimit",
    "opacity",
    "stop-color",
    "stop-opacity",
};

// Expects text that is already trimmed, as applyProperty passes it. "none" returns the PaintSpec
// in its default state, so that default has to mean no paint.
PaintSpec parsePaint(std::string_view v) {
    PaintSpec p;
    if (v == "none") return p;
    if (v.substr(0, 4) == "url(") {
        size_t close = v.find(')');
        if (close == std::string_view::npos) throw ValueError("paint \"" + std::string(v) + "\" lacks \")\"");
        // For "url(#g)" close is 6, so the slice is "#g" and the stored id is "g", without the
        // hash. Only the syntax is checked here; whether the id exists is not.
        std::string_view ref = trimView(v.substr(4, close - 4));
        if (trimView(v.substr(close + 1)).size())
            throw ValueError("paint \"" + std::string(v) + "\": fallback colours are not supported");
        if (ref.empty() || ref[0] != '#') throw ValueError("paint \"" + std::string(v) + "\" must refer to #id");
        p.kind = PaintSpec::Kind::Url;
        p.id = std::string(ref.substr(1));
        return p;
    }
    p.kind = PaintSpec::Kind::Color;
    p.color = parseColor(v);
    return p;
}

double parseUnitInterval(std::string_view name, std::string_view v) {
    bool percent = false;
    double x = parseNumberOrPercent(v, percent);
    // Percentages arrive already divided by 100, so one range check serves both forms: "50%" gives
    // 0.5, while "150%" gives 1.5 and throws. Values out of range are rejected, not clamped.
    if (x < 0 || x > 1) throw ValueError(std::string(name) + " must lie in 0..1, got \"" + std::string(v) + "\"");
    return x;
}

// Looks a keyword up by exact, case-sensitive match. The error lists the table's words in order,
// for example "use nonzero, evenodd", so a word added to a table shows up in the message too.
template <class E, size_t N>
E pick(std::string_view name, std::string_view v, const std::pair<const char*, E> (&table)[N]) {
    for (const auto& [word, e] : table)
        if (v == word) return e;
    std::string allowed;
    for (const auto& [word, e] : table) allowed += std::string(allowed.empty() ? "" : ", ") + word;
    throw ValueError(std::string(name) + " \"" + std::string(v) + "\" is not supported (use " + allowed + ")");
}

const std::pair<const char*, rt::FillRule> kFillRules[] = {{"nonzero", rt::FillRule::NonZero},
                                                           {"evenodd", rt::FillRule::EvenOdd}};
const std::pair<const char*, rt::LineJoin> kJoins[] = {
    {"miter", rt::LineJoin::Miter}, {"round", rt::LineJoin::Round}, {"bevel", rt::LineJoin::Bevel}};
const std::pair<const char*, rt::LineCap> kCaps[] = {
    {"butt", rt::LineCap::Butt}, {"round", rt::LineCap::Round}, {"square", rt::LineCap::Square}};

}  // namespace

bool isProperty(std::string_view name) {
    for (const char* p : kProperties)
        if (name == p) return true;
    return false;
}

// `parent` is read only for "inherit"; for other values `s` gets the parsed result. `s` and
// `props` are changed one field per call, so when a property is applied twice the later call wins.
void applyProperty(std::string_view name, std::string_view rawValue, const Style& parent, Style& s,
                   ElementProps& props) {
    std::string_view v = trimView(rawValue);
    const bool inherit = v == "inherit";
    if (name == "fill")
        s.fill = inherit ? parent.fill : parsePaint(v);
    else if (name == "stroke")
        s.stroke = inherit ? parent.stroke : parsePaint(v);
    else if (name == "fill-opacity")
        s.fillOpacity = inherit ? parent.fillOpacity : parseUnitInterval(name, v);
    else if (name == "stroke-opacity")
        s.strokeOpacity = inherit ? parent.strokeOpacity : parseUnitInterval(name, v);
    else if (name == "fill-rule")
        s.fillRule = inherit ? parent.fillRule : pick(name, v, kFillRules);
    else if (name == "stroke-linejoin")
        s.join = inherit ? parent.join : pick(name, v, kJoins);
    else if (name == "stroke-linecap")
        s.cap = inherit ? parent.cap : pick(name, v, kCaps);
    else if (name == "stroke-width") {
        if (inherit) {
            s.strokeWidth = parent.strokeWidth;
        } else {
            // parseLength would reject the percent sign as well, but with a message that does not
            // say why.
            if (!v.empty() && v.back() == '%') throw ValueError("stroke-width in percent is not supported");
            s.strokeWidth = parseLength(v);
            if (s.strokeWidth < 0) throw ValueError("stroke-width must not be negative");
        }
    } else if (name == "stroke-miterlimit") {
        s.miterLimit = inherit ? parent.miterLimit : parseLength(v);
        // Runs on inherited values too, not just on parsed ones.
        if (s.miterLimit < 1) throw ValueError("stroke-miterlimit must be at least 1");
    } else if (name == "opacity") {
        // Opacity is kept in ElementProps, and only the parent's Style is passed in, so there is
        // no parent value to copy here.
        if (inherit) throw ValueError("opacity=\"inherit\" is not supported");
        props.opacity = parseUnitInterval(name, v);
    } else if (name == "stop-color") {
        props.stopColor = parseColor(v);
    } else if (name == "stop-opacity") {
        // "inherit" gets no special handling here: it reaches the number parser, which finds no
        // digits and throws.
        props.stopOpacity = parseUnitInterval(name, v);
    } else {
        throw ValueError("property \"" + std::string(name) + "\" is not supported");
    }
}

}  // namespace svg
