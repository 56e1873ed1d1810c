/*
 * Turns a gradient element, found by its id, into the paint the runtime draws with. The work has
 * two stages: resolve reads the element and those it inherits from, checks them and keeps the
 * result in cache_, and paint combines that result with one shape's bounding box, matrix and
 * alpha. Nothing that depends on the shape goes into the cache, so many shapes can share one
 * entry. The resolver keeps references to the file and its id map, which must stay in place for as
 * long as it lives.
 */
#include "gradients.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "color.h"
#include "import_error.h"
#include "number_scanner.h"
#include "style.h"
#include "transform_list.h"

namespace svg {

namespace {

bool isGradient(const pugi::xml_node& n) {
    return std::strcmp(n.name(), "linearGradient") == 0 || std::strcmp(n.name(), "radialGradient") == 0;
}

const char* hrefOf(const pugi::xml_node& n) {
    if (auto a = n.attribute("href")) return a.value();
    if (auto a = n.attribute("xlink:href")) return a.value();
    return nullptr;
}

const char* const kLinearAttrs[] = {"x1", "y1", "x2", "y2"};
const char* const kRadialAttrs[] = {"cx", "cy", "r", "fx", "fy", "fr"};
const char* const kCommonAttrs[] = {"id", "gradientUnits", "gradientTransform", "spreadMethod", "href", "xlink:href"};

bool listed(const char* name, const char* const* list, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (std::strcmp(name, list[i]) == 0) return true;
    return false;
}

}  // namespace

const GradientResolver::Resolved& GradientResolver::resolve(const std::string& id, int line) {
    // An entry is added at the very end, so a gradient that throws leaves nothing behind. The
    // returned reference stays valid as more are added, because std::map does not move its
    // elements.
    auto hit = cache_.find(id);
    if (hit != cache_.end()) return hit->second;
    auto found = ids_.find(id);
    if (found == ids_.end()) throw ImportError(file_.path(), line, "paint refers to #" + id + ", which does not exist");
    if (!isGradient(found->second))
        throw ImportError(file_.path(), line,
                          "paint refers to #" + id + ", which is a <" + found->second.name() + ">, not a gradient");

    // The chain from the gradient itself to the last one it inherits from.
    std::vector<pugi::xml_node> chain;
    for (pugi::xml_node n = found->second;;) {
        // The test comes before the push, so a gradient that names itself is caught on its second
        // visit. Without it a chain such as a, b, a would never end.
        if (std::find(chain.begin(), chain.end(), n) != chain.end())
            throw ImportError(file_.path(), file_.lineOf(n),
                              "gradient href chain loops back to #" + std::string(n.attribute("id").value()));
        chain.push_back(n);
        const char* href = hrefOf(n);
        if (!href) break;
        int hl = file_.lineOfAttribute(n, n.attribute("href") ? "href" : "xlink:href");
        if (href[0] != '#') throw ImportError(file_.path(), hl, "gradient href must be a local #id");
        auto next = ids_.find(href + 1);
        if (next == ids_.end())
            throw ImportError(file_.path(), hl, std::string("gradient href ") + href + " does not exist");
        if (!isGradient(next->second))
            throw ImportError(file_.path(), hl, std::string("gradient href ") + href + " is not a gradient");
        n = next->second;
    }

    const pugi::xml_node self = chain.front();
    Resolved g;
    g.line = file_.lineOf(self);
    g.kind = std::strcmp(self.name(), "radialGradient") == 0 ? rt::GradientKind::Radial : rt::GradientKind::Linear;

    // Check every gradient of the chain for attributes outside the subset.
    for (const pugi::xml_node& n : chain) {
        // Each element is held to the list of its own kind: a linearGradient with r is refused
        // even where a radial one inherits from it.
        bool radial = std::strcmp(n.name(), "radialGradient") == 0;
        for (const pugi::xml_attribute& a : n.attributes()) {
            const char* an = a.name();
            bool ok = listed(an, kCommonAttrs, std::size(kCommonAttrs)) ||
                      (radial ? listed(an, kRadialAttrs, std::size(kRadialAttrs))
                              : listed(an, kLinearAttrs, std::size(kLinearAttrs)));
            if (!ok)
                throw ImportError(file_.path(), file_.lineOfAttribute(n, an),
                                  std::string("attribute \"") + an + "\" is not supported on <" + n.name() + ">");
        }
        for (const pugi::xml_node& c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            if (std::strcmp(c.name(), "stop") != 0)
                throw ImportError(file_.path(), file_.lineOf(c),
                                  std::string("<") + c.name() + "> is not supported inside a gradient");
        }
    }

    // The nearest gradient of the chain that gives an attribute wins; the
    // geometry of a radial gradient comes only from radial ones, and so on.
    auto attr = [&](const char* name, bool kindSpecific) -> std::pair<const char*, int> {
        for (const pugi::xml_node& n : chain) {
            if (kindSpecific && std::strcmp(n.name(), self.name()) != 0) continue;
            if (auto a = n.attribute(name)) return {a.value(), file_.lineOfAttribute(n, name)};
        }
        return {nullptr, 0};
    };
    // Units come before the coordinates, because coord refuses percentages depending on
    // g.userSpace.
    auto [units, unitsLine] = attr("gradientUnits", false);
    if (units) {
        if (std::strcmp(units, "userSpaceOnUse") == 0)
            g.userSpace = true;
        else if (std::strcmp(units, "objectBoundingBox") != 0)
            throw ImportError(file_.path(), unitsLine, std::string("gradientUnits \"") + units + "\" is not supported");
    }
    auto [spread, spreadLine] = attr("spreadMethod", false);
    if (spread && std::strcmp(spread, "pad") != 0)
        throw ImportError(file_.path(), spreadLine,
                          std::string("spreadMethod \"") + spread + "\" is not supported (only pad)");
    auto [tf, tfLine] = attr("gradientTransform", false);
    if (tf) {
        try {
            g.transform = parseTransformList(tf);
        } catch (const ValueError& e) {
            throw ImportError(file_.path(), tfLine, std::string("gradientTransform: ") + e.what());
        }
    }
    // Reads one coordinate and tells whether the chain gave it, which paint needs for fx and fy. A
    // default in percent also fails under userSpaceOnUse, so there a linear gradient has to give
    // x1, y1, x2 and y2, and a radial one cx, cy and r.
    auto coord = [&](const char* name, const char* fallback, Coord& out) -> bool {
        auto [v, l] = attr(name, true);
        const char* text = v ? v : fallback;
        if (!text) return false;
        try {
            out.value = parseNumberOrPercent(text, out.percent);
        } catch (const ValueError& e) {
            throw ImportError(file_.path(), l ? l : g.line, std::string(name) + ": " + e.what());
        }
        if (g.userSpace && out.percent)
            throw ImportError(file_.path(), l ? l : g.line,
                              std::string(name) + (v ? " in percent" : " left to its default") +
                                  " is not supported with userSpaceOnUse: give it in user units");
        return v != nullptr;
    };
    if (g.kind == rt::GradientKind::Linear) {
        coord("x1", "0%", g.x1);
        coord("y1", "0%", g.y1);
        coord("x2", "100%", g.x2);
        coord("y2", "0%", g.y2);
    } else {
        coord("cx", "50%", g.cx);
        coord("cy", "50%", g.cy);
        coord("r", "50%", g.r);
        // With no fallback, a missing fx or fy leaves its flag false, and paint then uses cx or
        // cy.
        g.hasFx = coord("fx", nullptr, g.fx);
        g.hasFy = coord("fy", nullptr, g.fy);
        auto [fr, frLine] = attr("fr", true);
        if (fr && parseLength(fr) != 0) throw ImportError(file_.path(), frLine, "a focal radius (fr) is not supported");
        if (g.r.value < 0) throw ImportError(file_.path(), g.line, "radial gradient with a negative r");
    }

    // Stops come from the first gradient of the chain that has any.
    for (const pugi::xml_node& n : chain) {
        // Stops are taken as a whole list and not merged: a single stop here hides the lists of
        // the gradients further along the chain.
        if (!n.child("stop")) continue;
        double last = 0;
        for (const pugi::xml_node& st : n.children("stop")) {
            // applyProperty needs styles to write to, but only stopColor and stopOpacity in props
            // are read afterwards. Both objects are made anew per stop, so nothing carries over.
            Style dummyStyle;
            ElementProps props;
            int sl = file_.lineOf(st);
            double offset = 0;
            try {
                for (const pugi::xml_attribute& a : st.attributes()) {
                    std::string an = a.name();
                    if (an == "offset") {
                        bool percent = false;
                        offset = parseNumberOrPercent(a.value(), percent);
                    } else if (an == "stop-color" || an == "stop-opacity") {
                        applyProperty(an, a.value(), dummyStyle, dummyStyle, props);
                    } else if (an == "style") {
                        forEachDeclaration(a.value(), [&](std::string_view pn, std::string_view pv) {
                            if (pn != "stop-color" && pn != "stop-opacity")
                                throw ValueError("property \"" + std::string(pn) + "\" is not supported on <stop>");
                            applyProperty(pn, pv, dummyStyle, dummyStyle, props);
                        });
                    } else if (an != "id") {
                        throw ValueError("attribute \"" + an + "\" is not supported on <stop>");
                    }
                }
            } catch (const ValueError& e) {
                throw ImportError(file_.path(), sl, e.what());
            }
            // Offsets are clamped to 0..1 and never go back, as SVG renders them.
            offset = std::max(last, std::clamp(offset, 0.0, 1.0));
            // Offsets 0.2, 0.1 and 1.5 come out as 0.2, 0.2 and 1. A stop without an offset starts
            // from 0 and is raised to the one before it.
            last = offset;
            g.stops.push_back({offset, withAlpha(props.stopColor, props.stopOpacity)});
        }
        break;
    }
    if (g.stops.empty()) throw ImportError(file_.path(), g.line, "gradient #" + id + " has no stops");
    return cache_.emplace(id, std::move(g)).first->second;
}

rt::Paint GradientResolver::paint(const std::string& id, const rt::Rect& bbox, const rt::Matrix& ctm, double alpha,
                                  int line) {
    const Resolved& g = resolve(id, line);
    auto stops = g.stops;
    // This changes a copy, since the cached stops serve other shapes too. alphaOf gives 0 to 255
    // and withAlpha takes a fraction, hence the division: a stop at 51 under alpha 0.5 gets 0.5 *
    // 51 / 255 = 0.1.
    for (auto& s : stops) s.color = withAlpha(s.color, alpha * rt::alphaOf(s.color) / 255.0);
    // One stop has nothing to blend, so it becomes a solid colour. This comes before the area
    // check, so such a gradient also works on a horizontal line.
    if (stops.size() == 1) return rt::Paint::solid(stops[0].color);

    rt::Matrix units;
    if (!g.userSpace) {
        // A box without width or height would make the matrix below singular and flatten the
        // gradient.
        if (bbox.width <= 0 || bbox.height <= 0)
            throw ImportError(file_.path(), line,
                              "gradient #" + id + " in objectBoundingBox units on a shape without area");
        // Maps the unit square onto the box: with x 10 and width 40, a coordinate of 0.5 lands on
        // 0.5 * 40 + 10 = 30.
        units = rt::Matrix{bbox.width, 0, 0, bbox.height, bbox.x, bbox.y};
    }
    auto grad = std::make_shared<rt::Gradient>();
    grad->kind = g.kind;
    // Reads from right to left: gradientTransform applies first, in gradient units, then the box,
    // then the shape's matrix. In another order gradientTransform would act in the wrong space.
    grad->transform = ctm * units * g.transform;
    grad->stops = std::move(stops);
    if (g.kind == rt::GradientKind::Linear) {
        grad->x1 = g.x1.value;
        grad->y1 = g.y1.value;
        grad->x2 = g.x2.value;
        grad->y2 = g.y2.value;
    } else {
        grad->x1 = g.cx.value;
        grad->y1 = g.cy.value;
        grad->r = g.r.value;
        // x1, y1 hold the centre and x2, y2 the focal point; each axis falls back to the centre on
        // its own.
        grad->x2 = g.hasFx ? g.fx.value : g.cx.value;
        grad->y2 = g.hasFy ? g.fy.value : g.cy.value;
        double dx = grad->x2 - grad->x1, dy = grad->y2 - grad->y1;
        // Compared in the gradient's own units, before any transform. The small factor lets a
        // focal point on the circle pass despite rounding: with centre 0.5 and r 0.5 on one axis,
        // fx 1 is accepted and fx 1.1 is not.
        if (std::sqrt(dx * dx + dy * dy) > grad->r * (1 + 1e-9))
            throw ImportError(file_.path(), g.line,
                              "radial gradient #" + id + " has its focal point outside its circle");
    }
    return rt::Paint::linear(grad);
}

}  // namespace svg
