/*
 * Turns an SVG transform list into a single matrix. The parser reads a function name, takes the
 * text up to the closing parenthesis as numbers, has the matrix for that call built, and
 * multiplies it onto the running product. Malformed syntax, unknown names and wrong argument
 * counts throw ValueError, so no partial product is returned.
 */
#include "transform_list.h"

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "import_error.h"
#include "number_scanner.h"

namespace svg {

namespace {

double radians(double deg) { return deg * M_PI / 180.0; }

rt::Matrix makeTransform(const std::string& fn, const std::vector<double>& v) {
    // Returns only when the argument count is one of those listed, which keeps the indexing of v
    // after each call in range.
    auto need = [&](std::initializer_list<size_t> counts) {
        for (size_t n : counts)
            if (v.size() == n) return;
        throw ValueError(fn + "() with " + std::to_string(v.size()) + " arguments");
    };
    if (fn == "matrix") {
        need({6});
        return {v[0], v[1], v[2], v[3], v[4], v[5]};
    }
    if (fn == "translate") {
        need({1, 2});
        return rt::Matrix::translation(v[0], v.size() > 1 ? v[1] : 0);
    }
    if (fn == "scale") {
        need({1, 2});
        // A single factor scales both axes, whereas translate with one value leaves y unmoved.
        return rt::Matrix::scaling(v[0], v.size() > 1 ? v[1] : v[0]);
    }
    if (fn == "rotate") {
        need({1, 3});
        rt::Matrix r = rt::Matrix::rotation(radians(v[0]));
        if (v.size() == 1) return r;
        // Read right to left: moves the centre to the origin, rotates, then moves it back, so
        // rotate(90 10 0) leaves the point (10, 0) in place.
        return rt::Matrix::translation(v[1], v[2]) * r * rt::Matrix::translation(-v[1], -v[2]);
    }
    if (fn == "skewX") {
        need({1});
        return {1, 0, std::tan(radians(v[0])), 1, 0, 0};
    }
    if (fn == "skewY") {
        need({1});
        return {1, std::tan(radians(v[0])), 0, 1, 0, 0};
    }
    throw ValueError("transform function \"" + fn + "\" is not supported");
}

}  // namespace

rt::Matrix parseTransformList(std::string_view text) {
    rt::Matrix m;
    size_t i = 0;
    auto skipSpaceAndCommas = [&] {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
    };
    skipSpaceAndCommas();
    while (i < text.size()) {
        size_t nameStart = i;
        while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) ++i;
        std::string fn(text.substr(nameStart, i - nameStart));
        if (fn.empty())
            throw ValueError("expected a transform function at \"" + std::string(text.substr(i, 16)) + "\"");
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i >= text.size() || text[i] != '(') throw ValueError("expected \"(\" after " + fn);
        size_t close = text.find(')', i);
        if (close == std::string_view::npos) throw ValueError("missing \")\" after " + fn);
        NumberScanner args(text.substr(i + 1, close - i - 1));
        std::vector<double> values;
        while (!args.atEnd()) {
            values.push_back(args.number());
            args.skipSeparator();
        }
        // Multiplying on the right makes later functions act first: with translate(10) scale(2), x
        // = 3 becomes 6 and then 16.
        m = m * makeTransform(fn, values);
        i = close + 1;
        skipSpaceAndCommas();
    }
    return m;
}

}  // namespace svg
