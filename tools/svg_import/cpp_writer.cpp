#include "cpp_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

namespace svg {

namespace {

// The shortest text that reads back as the same float.
std::string num(double v) {
    float f = float(v);
    if (f == 0) return "0";
    char buf[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    std::string s = buf;
    if (s.find_first_of(".e") == std::string::npos) return s;
    return s + "f";
}

// The shortest text that reads back as the same double.
std::string exact(double v) {
    if (v == 0) return "0";
    char buf[40];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtod(buf, nullptr) == v) break;
    }
    return buf;
}

std::string hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08Xu", v);
    return buf;
}

std::string quoted(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Collects the rows of one table, numbering them.
struct Table {
    std::vector<std::string> rows;
    size_t add(std::string row) {
        rows.push_back(std::move(row));
        return rows.size() - 1;
    }
    size_t size() const { return rows.size(); }
};

void emitTable(std::ostream& out, const char* type, const char* name, const Table& t, const char* empty,
               size_t perLine = 1) {
    out << "const " << type << " " << name << "[] = {";
    if (t.rows.empty()) {
        out << empty << "};\n";
        return;
    }
    for (size_t i = 0; i < t.rows.size(); ++i) {
        out << (i % perLine == 0 ? "\n    " : " ") << t.rows[i] << ",";
    }
    out << "\n};\n";
}

}  // namespace

std::string writeCpp(const ImportResult& result, const std::string& function, const std::string& origin) {
    Table points, verbs, stops, gradients, layers, keys, placements, labels, symbols;
    std::map<std::string, size_t> gradientIndex;  // shared gradients are written once

    auto gradient = [&](const rt::Gradient& g) {
        std::ostringstream stopRows;
        size_t firstStop = stops.size();
        std::vector<std::string> ownStops;
        for (const auto& s : g.stops) ownStops.push_back("{" + num(s.offset) + ", " + hex(s.color) + "}");
        std::string key = std::to_string(int(g.kind));
        for (double v : {g.x1, g.y1, g.x2, g.y2, g.r, g.transform.a, g.transform.b, g.transform.c, g.transform.d,
                         g.transform.tx, g.transform.ty})
            key += " " + num(v);
        for (const auto& s : ownStops) key += " " + s;
        auto it = gradientIndex.find(key);
        if (it != gradientIndex.end()) return it->second;
        for (auto& s : ownStops) stops.add(s);
        std::string row = "{" + std::to_string(int(g.kind));
        for (double v : {g.x1, g.y1, g.x2, g.y2, g.r, g.transform.a, g.transform.b, g.transform.c, g.transform.d,
                         g.transform.tx, g.transform.ty})
            row += ", " + num(v);
        row += ", " + std::to_string(firstStop) + ", " + std::to_string(g.stops.size()) + "}";
        size_t index = gradients.add(row);
        gradientIndex[key] = index;
        return index;
    };
    auto paint = [&](const rt::Paint& p, bool& isGradient) -> std::string {
        isGradient = p.gradientPaint && p.gradient;
        return isGradient ? std::to_string(gradient(*p.gradient)) : hex(p.color);
    };

    for (const rt::SymbolDef& s : result.symbols) {
        size_t first = 0, count = 0;
        if (s.kind == rt::SymbolKind::Shape) {
            first = layers.size();
            for (const rt::ShapeLayer& l : s.shape->layers) {
                size_t firstVerb = verbs.size(), firstPoint = points.size() / 2;
                for (rt::PathVerb v : l.path.verbs) verbs.add(std::to_string(int(v)));
                for (const rt::Point& p : l.path.points) {
                    points.add(num(p.x));
                    points.add(num(p.y));
                }
                bool fillGradient = false, strokeGradient = false;
                std::string fill = l.filled ? paint(l.fill, fillGradient) : "0";
                std::string stroke = l.stroked ? paint(l.stroke, strokeGradient) : "0";
                int flags = (l.filled ? 1 : 0) | (l.stroked ? 2 : 0) | (l.fillRule == rt::FillRule::EvenOdd ? 4 : 0) |
                            (fillGradient ? 8 : 0) | (strokeGradient ? 16 : 0);
                layers.add("{" + std::to_string(firstVerb) + ", " + std::to_string(l.path.verbs.size()) + ", " +
                           std::to_string(firstPoint) + ", " + std::to_string(flags) + ", " +
                           std::to_string(int(l.strokeStyle.join)) + ", " + std::to_string(int(l.strokeStyle.cap)) +
                           ", " + fill + ", " + stroke + ", " + num(l.strokeStyle.width) + ", " +
                           num(l.strokeStyle.miterLimit) + ", " + num(l.opacity) + "}");
            }
            count = s.shape->layers.size();
        } else {
            first = placements.size();
            for (const rt::Placement& p : s.placements) {
                size_t firstKey = keys.size();
                for (const rt::Keyframe& k : p.keys) {
                    int flags = (k.visible ? 1 : 0) | (k.tweened ? 2 : 0);
                    keys.add("{" + std::to_string(k.frame) + ", " + std::to_string(int(k.ease)) + ", " +
                             std::to_string(flags) + ", " + exact(k.x) + ", " + exact(k.y) + ", " + exact(k.scaleX) +
                             ", " + exact(k.scaleY) + ", " + exact(k.rotation) + ", " + exact(k.alpha) + "}");
                }
                placements.add("{" + quoted(p.instanceName) + ", " + quoted(p.symbol) + ", " + std::to_string(p.from) +
                               ", " + std::to_string(p.to) + ", " + std::to_string(firstKey) + ", " +
                               std::to_string(p.keys.size()) + "}");
            }
            count = s.placements.size();
        }
        size_t firstLabel = labels.size();
        for (const auto& [name, frame] : s.labels) labels.add("{" + quoted(name) + ", " + std::to_string(frame) + "}");
        symbols.add("{" + quoted(s.name) + ", " + std::to_string(int(s.kind)) + ", " + std::to_string(s.frameCount) +
                    ", " + std::to_string(first) + ", " + std::to_string(count) + ", " + std::to_string(firstLabel) +
                    ", " + std::to_string(s.labels.size()) + "}");
    }

    std::string ns, fn = function;
    size_t sep = function.rfind("::");
    if (sep != std::string::npos) {
        ns = function.substr(0, sep);
        fn = function.substr(sep + 2);
    }

    std::ostringstream out;
    out << "// Generated by svg_import from " << origin << ". Do not edit: edit the SVG files.\n"
        << "#include \"art/symbols/symbol_tables.h\"\n\n"
        << "namespace {\n\nusing namespace art::tables;\n\n";
    emitTable(out, "float", "kPoints", points, "0", 12);
    emitTable(out, "std::uint8_t", "kVerbs", verbs, "0", 40);
    emitTable(out, "Stop", "kStops", stops, "{0, 0}", 4);
    emitTable(out, "Gradient", "kGradients", gradients, "{}");
    emitTable(out, "Layer", "kLayers", layers, "{}");
    emitTable(out, "Key", "kKeys", keys, "{}");
    emitTable(out, "Placement", "kPlacements", placements, "{}");
    emitTable(out, "Label", "kLabels", labels, "{}", 4);
    emitTable(out, "Symbol", "kSymbols", symbols, "{}");
    out << "\n}  // namespace\n\n";
    if (!ns.empty()) out << "namespace " << ns << " {\n\n";
    out << "void " << fn << "(rt::SymbolLibrary& library) {\n"
        << "    art::tables::load(library, {kPoints, kVerbs, kStops, kGradients, " << gradients.size()
        << ", kLayers, kKeys, kPlacements, kLabels, kSymbols, " << symbols.size() << "});\n"
        << "}\n";
    if (!ns.empty()) out << "\n}  // namespace " << ns << "\n";
    return out.str();
}

}  // namespace svg
