// Presentation properties, given as attributes or in a style attribute (the
// style attribute wins), and how children inherit them.
#pragma once

#include <string>
#include <string_view>

#include "import_error.h"
#include "runtime/graphics.h"

namespace svg {

struct PaintSpec {
    enum class Kind { None, Color, Url };
    Kind kind = Kind::None;
    rt::Argb color = 0xFF000000;
    std::string id;  // Url: the referenced gradient
};

// The inherited properties, with SVG's initial values.
struct Style {
    PaintSpec fill{PaintSpec::Kind::Color, 0xFF000000, {}};
    PaintSpec stroke;
    double fillOpacity = 1;
    double strokeOpacity = 1;
    double strokeWidth = 1;
    double miterLimit = 4;
    rt::FillRule fillRule = rt::FillRule::NonZero;
    rt::LineJoin join = rt::LineJoin::Miter;
    rt::LineCap cap = rt::LineCap::Butt;
};

// Properties that are not inherited, per element.
struct ElementProps {
    double opacity = 1;
    // <stop> only
    rt::Argb stopColor = 0xFF000000;
    double stopOpacity = 1;
};

// Whether `name` is a presentation property this importer understands.
bool isProperty(std::string_view name);
// Applies one property; "inherit" takes the parent's value. Throws ValueError
// for a value outside the supported set.
void applyProperty(std::string_view name, std::string_view value, const Style& parent, Style& style,
                   ElementProps& props);

// Calls fn(name, value) for each declaration of a style attribute; throws
// ValueError when a declaration has no colon.
template <class Fn>
void forEachDeclaration(std::string_view styleText, Fn fn);

// --- implementation of the template ---------------------------------------
std::string_view trimView(std::string_view s);

template <class Fn>
void forEachDeclaration(std::string_view styleText, Fn fn) {
    while (!styleText.empty()) {
        size_t semi = styleText.find(';');
        std::string_view decl = trimView(styleText.substr(0, semi));
        styleText = semi == std::string_view::npos ? std::string_view{} : styleText.substr(semi + 1);
        if (decl.empty()) continue;
        size_t colon = decl.find(':');
        if (colon == std::string_view::npos)
            throw ValueError("style declaration \"" + std::string(decl) + "\" has no colon");
        fn(trimView(decl.substr(0, colon)), trimView(decl.substr(colon + 1)));
    }
}

}  // namespace svg
