// Linear and radial gradients of one file: href chains (attributes and stops
// inherited), gradientUnits, gradientTransform and stops with stop-opacity.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "runtime/graphics.h"
#include "xml_file.h"

namespace svg {

class GradientResolver {
public:
    // `ids` maps every id of the file to its element.
    GradientResolver(const XmlFile& file, const std::map<std::string, pugi::xml_node>& ids) : file_(file), ids_(ids) {}

    // The paint of gradient `id` on an element whose geometry has `bbox` in
    // its own coordinates, which `ctm` maps into the symbol's. `alpha`
    // multiplies every stop. Throws ImportError (at `line` for a bad
    // reference, at the gradient's own line for a bad gradient).
    rt::Paint paint(const std::string& id, const rt::Rect& bbox, const rt::Matrix& ctm, double alpha, int line);

private:
    struct Coord {
        double value = 0;
        bool percent = false;
    };
    struct Resolved {
        rt::GradientKind kind = rt::GradientKind::Linear;
        bool userSpace = false;
        rt::Matrix transform;
        Coord x1, y1, x2, y2, cx, cy, r, fx, fy;
        bool hasFx = false, hasFy = false;
        std::vector<rt::GradientStop> stops;
        int line = 0;
    };
    const Resolved& resolve(const std::string& id, int line);

    const XmlFile& file_;
    const std::map<std::string, pugi::xml_node>& ids_;
    std::map<std::string, Resolved> cache_;
};

}  // namespace svg
