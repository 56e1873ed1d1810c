#include "cpp_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "art/symbols/art_pack.h"
#include "art/symbols/symbol_tables.h"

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

// A count or index as the text of a table cell of type T; one too large for T
// fails the import instead of wrapping.
template <class T>
std::string cell(size_t v, const std::string& what) {
    if (v > std::numeric_limits<T>::max())
        throw std::runtime_error(what + ": " + std::to_string(v) + " does not fit the art tables");
    return std::to_string(v);
}

// One column of a table: the cells of one field, in row order.
struct Column {
    std::vector<std::string> cells;
    void add(std::string c) { cells.push_back(std::move(c)); }
    size_t size() const { return cells.size(); }
};

void emitColumn(std::ostream& out, const char* type, const std::string& name, const Column& c, size_t perLine) {
    out << "const " << type << " " << name << "[] = {";
    if (c.cells.empty()) {
        out << "0};\n";  // C++ has no empty arrays; nothing reads this cell
        return;
    }
    for (size_t i = 0; i < c.cells.size(); ++i) out << (i % perLine == 0 ? "\n    " : " ") << c.cells[i] << ",";
    out << "\n};\n";
}

std::int32_t fixedPoint(double v, const std::string& symbol) {
    double q = std::round(v * art::tables::kPointsPerUnit);
    if (!(std::fabs(q) < 1 << 24)) throw std::runtime_error(symbol + ": a point lies too far out for the art tables");
    return std::int32_t(q);
}

// Path points as the loader reads them: 1/16-unit steps from the point before,
// zigzag-coded into 16 bits, split into byte planes.
class PointStream {
public:
    void add(std::int32_t x, std::int32_t y, const std::string& symbol) {
        xs_.push_back(zigzag(x - lastX_, symbol));
        ys_.push_back(zigzag(y - lastY_, symbol));
        lastX_ = x;
        lastY_ = y;
    }
    size_t size() const { return xs_.size(); }
    Column planes() const {
        Column c;
        for (const auto* values : {&xs_, &ys_})
            for (std::uint16_t v : *values) c.add(std::to_string(v & 0xFF));
        for (const auto* values : {&xs_, &ys_})
            for (std::uint16_t v : *values) c.add(std::to_string(v >> 8));
        return c;
    }

private:
    static std::uint16_t zigzag(std::int32_t d, const std::string& symbol) {
        if (d < -32768 || d > 32767)
            throw std::runtime_error(symbol + ": two points lie too far apart for the art tables");
        return std::uint16_t((std::uint32_t(d) << 1) ^ std::uint32_t(d >> 31));
    }
    std::vector<std::uint16_t> xs_, ys_;
    std::int32_t lastX_ = 0, lastY_ = 0;
};

// A path in fixed point, with its points relative to its first one: two
// layers whose keys are equal draw the same path, one moved against the other.
struct FixedPath {
    std::vector<rt::PathVerb> verbs;
    std::vector<std::pair<std::int32_t, std::int32_t>> points;

    std::vector<std::int64_t> key() const {
        std::vector<std::int64_t> k;
        for (rt::PathVerb v : verbs) k.push_back(int(v));
        k.push_back(-1);
        for (const auto& [x, y] : points) {
            k.push_back(x - points.front().first);
            k.push_back(y - points.front().second);
        }
        return k;
    }
};

// Every column of the tables as text cells, in art::pack::kColumns order, and
// the counts kept beside them.
struct Collected {
    Column columns[art::pack::kColumnCount];
    size_t points = 0, gradients = 0, keys = 0, symbols = 0;
};

Collected collect(const ImportResult& result) {
    using namespace art::tables;
    PointStream points;
    Column verbs, stopOffsets, stopColors, gradientKinds, gradientStops;
    std::vector<Column> gradientNumbers(kGradientFields);
    Column layerVerbs, layerRepeats, layerFlags, layerStyles, layerFills, layerStrokes, layerWidths, layerMiters,
        layerOpacities;
    Column keyFrames, keyEases, keyFlags;
    std::vector<Column> keyNumbers(kKeyFields);
    Column placementNames, placementSymbols, placementFrom, placementTo, placementKeys;
    Column labelNames, labelFrames;
    Column symbolNames, symbolKinds, symbolFrames, symbolCounts, symbolLabels;
    std::map<std::string, size_t> gradientIndex;              // shared gradients are written once
    std::map<std::vector<std::int64_t>, size_t> pathIndex;    // and paths drawn again elsewhere
    size_t layerCount = 0;

    auto gradient = [&](const rt::Gradient& g) {
        const double numbers[kGradientFields] = {g.x1,          g.y1,          g.x2,          g.y2,
                                                 g.r,           g.transform.a, g.transform.b, g.transform.c,
                                                 g.transform.d, g.transform.tx, g.transform.ty};
        std::string key = std::to_string(int(g.kind));
        for (double v : numbers) key += " " + num(v);
        for (const auto& s : g.stops) key += " " + num(s.offset) + " " + hex(s.color);
        auto it = gradientIndex.find(key);
        if (it != gradientIndex.end()) return it->second;
        for (const auto& s : g.stops) {
            stopOffsets.add(num(s.offset));
            stopColors.add(hex(s.color));
        }
        gradientKinds.add(std::to_string(int(g.kind)));
        gradientStops.add(cell<std::uint8_t>(g.stops.size(), "gradient stops"));
        for (int f = 0; f < kGradientFields; ++f) gradientNumbers[f].add(num(numbers[f]));
        size_t index = gradientKinds.size() - 1;
        gradientIndex[key] = index;
        return index;
    };
    auto paint = [&](const rt::Paint& p, bool& isGradient) -> std::string {
        isGradient = p.gradientPaint && p.gradient;
        return isGradient ? std::to_string(gradient(*p.gradient)) : hex(p.color);
    };
    auto path = [&](const rt::Path& p, const std::string& symbol) {
        FixedPath f{p.verbs, {}};
        for (const rt::Point& pt : p.points) f.points.emplace_back(fixedPoint(pt.x, symbol), fixedPoint(pt.y, symbol));
        size_t& earlier = pathIndex[f.key()];
        if (earlier != 0 && !f.points.empty()) {
            // Drawn before: only where this copy starts.
            layerRepeats.add(std::to_string(earlier));
            layerVerbs.add("0");
            points.add(f.points.front().first, f.points.front().second, symbol);
            return;
        }
        if (!f.points.empty()) earlier = layerCount + 1;
        layerRepeats.add("0");
        layerVerbs.add(cell<std::uint16_t>(f.verbs.size(), symbol + " verbs"));
        for (rt::PathVerb v : f.verbs) verbs.add(std::to_string(int(v)));
        for (const auto& [x, y] : f.points) points.add(x, y, symbol);
    };

    for (const rt::SymbolDef& s : result.symbols) {
        size_t count = 0;
        if (s.kind == rt::SymbolKind::Shape) {
            for (const rt::ShapeLayer& l : s.shape->layers) {
                cell<std::uint16_t>(layerCount + 1, "layers");
                path(l.path, s.name);
                bool fillGradient = false, strokeGradient = false;
                layerFills.add(l.filled ? paint(l.fill, fillGradient) : "0");
                layerStrokes.add(l.stroked ? paint(l.stroke, strokeGradient) : "0");
                int flags = (l.filled ? kFilled : 0) | (l.stroked ? kStroked : 0) |
                            (l.fillRule == rt::FillRule::EvenOdd ? kEvenOdd : 0) | (fillGradient ? kFillGradient : 0) |
                            (strokeGradient ? kStrokeGradient : 0);
                layerFlags.add(std::to_string(flags));
                layerStyles.add(std::to_string(int(l.strokeStyle.join) | int(l.strokeStyle.cap) << 4));
                layerWidths.add(num(l.strokeStyle.width));
                layerMiters.add(num(l.strokeStyle.miterLimit));
                layerOpacities.add(num(l.opacity));
                ++layerCount;
            }
            count = s.shape->layers.size();
        } else {
            for (const rt::Placement& p : s.placements) {
                for (const rt::Keyframe& k : p.keys) {
                    keyFrames.add(cell<std::uint16_t>(k.frame, s.name + " key frame"));
                    keyEases.add(std::to_string(int(k.ease)));
                    keyFlags.add(std::to_string((k.visible ? kVisible : 0) | (k.tweened ? kTweened : 0)));
                    const double numbers[kKeyFields] = {k.x, k.y, k.scaleX, k.scaleY, k.rotation, k.alpha};
                    for (int f = 0; f < kKeyFields; ++f) keyNumbers[f].add(exact(numbers[f]));
                }
                placementNames.add(quoted(p.instanceName));
                placementSymbols.add(quoted(p.symbol));
                placementFrom.add(cell<std::uint16_t>(p.from, s.name + " frames"));
                placementTo.add(cell<std::uint16_t>(p.to, s.name + " frames"));
                placementKeys.add(cell<std::uint16_t>(p.keys.size(), s.name + " keys"));
            }
            count = s.placements.size();
        }
        for (const auto& [name, frame] : s.labels) {
            labelNames.add(quoted(name));
            labelFrames.add(cell<std::uint16_t>(frame, s.name + " labels"));
        }
        symbolNames.add(quoted(s.name));
        symbolKinds.add(std::to_string(int(s.kind)));
        symbolFrames.add(cell<std::uint16_t>(s.frameCount, s.name + " frames"));
        symbolCounts.add(cell<std::uint16_t>(count, s.name + " layers or placements"));
        symbolLabels.add(cell<std::uint16_t>(s.labels.size(), s.name + " labels"));
    }

    Collected c;
    auto flat = [](const std::vector<Column>& columns) {
        Column all;
        for (const Column& col : columns) all.cells.insert(all.cells.end(), col.cells.begin(), col.cells.end());
        return all;
    };
    const Column ordered[] = {points.planes(), verbs, stopOffsets, stopColors, gradientKinds, gradientStops,
                              flat(gradientNumbers), layerVerbs, layerRepeats, layerFlags, layerStyles, layerFills,
                              layerStrokes, layerWidths, layerMiters, layerOpacities, keyFrames, keyEases, keyFlags,
                              flat(keyNumbers), placementNames, placementSymbols, placementFrom, placementTo,
                              placementKeys, labelNames, labelFrames, symbolNames, symbolKinds, symbolFrames,
                              symbolCounts, symbolLabels};
    static_assert(sizeof ordered / sizeof ordered[0] == art::pack::kColumnCount);
    for (size_t i = 0; i < art::pack::kColumnCount; ++i) c.columns[i] = ordered[i];
    c.points = points.size();
    c.gradients = gradientKinds.size();
    c.keys = keyFrames.size();
    c.symbols = symbolNames.size();
    return c;
}

const char* cppType(art::pack::Cell cell) {
    switch (cell) {
        case art::pack::Cell::U8: return "std::uint8_t";
        case art::pack::Cell::U16: return "std::uint16_t";
        case art::pack::Cell::U32: return "std::uint32_t";
        case art::pack::Cell::F32: return "float";
        case art::pack::Cell::F64: return "double";
        case art::pack::Cell::Text: return "char* const";
    }
    return "";
}

size_t cellsPerLine(art::pack::Cell cell) {
    switch (cell) {
        case art::pack::Cell::U8: return 40;
        case art::pack::Cell::U16: return 24;
        case art::pack::Cell::U32: return 6;
        case art::pack::Cell::F32: return 12;
        case art::pack::Cell::F64: return 8;
        case art::pack::Cell::Text: return 4;
    }
    return 8;
}

// A text cell back as the bytes it stands for in a pack.
void appendCell(std::string& out, art::pack::Cell cell, const std::string& text) {
    auto le = [&](std::uint64_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) out += char((v >> (8 * b)) & 0xFF);
    };
    switch (cell) {
        case art::pack::Cell::U8: le(std::stoul(text, nullptr, 0), 1); break;
        case art::pack::Cell::U16: le(std::stoul(text, nullptr, 0), 2); break;
        case art::pack::Cell::U32: le(std::stoul(text, nullptr, 0), 4); break;
        case art::pack::Cell::F32: {
            float f = std::strtof(text.c_str(), nullptr);
            std::uint32_t bits;
            std::memcpy(&bits, &f, 4);
            le(bits, 4);
            break;
        }
        case art::pack::Cell::F64: {
            double d = std::strtod(text.c_str(), nullptr);
            std::uint64_t bits;
            std::memcpy(&bits, &d, 8);
            le(bits, 8);
            break;
        }
        case art::pack::Cell::Text:
            for (size_t i = 1; i + 1 < text.size(); ++i) {
                if (text[i] == '\\') ++i;
                out += text[i];
            }
            out += '\0';
            break;
    }
}

}  // namespace

std::string writePack(const ImportResult& result) {
    const Collected c = collect(result);
    std::string out(art::pack::kMagic, 4);
    out += char(art::pack::kVersion);
    out.append(3, '\0');
    for (size_t i = 0; i < art::pack::kColumnCount; ++i) {
        std::string cells;
        for (const std::string& text : c.columns[i].cells) appendCell(cells, art::pack::kColumns[i].cell, text);
        const auto length = std::uint32_t(cells.size());
        for (int b = 0; b < 4; ++b) out += char((length >> (8 * b)) & 0xFF);
        out += cells;
    }
    return out;
}

std::string writeCpp(const ImportResult& result, const std::string& function, const std::string& origin) {
    const Collected c = collect(result);
    std::string ns, fn = function;
    size_t sep = function.rfind("::");
    if (sep != std::string::npos) {
        ns = function.substr(0, sep);
        fn = function.substr(sep + 2);
    }

    std::ostringstream out;
    out << "// Generated by svg_import from " << origin << ". Do not edit: edit the SVG files.\n"
        << "// The layout of these tables is described in src/art/symbols/symbol_tables.h.\n"
        << "#include \"art/symbols/symbol_tables.h\"\n\n"
        << "namespace {\n\n";
    for (size_t i = 0; i < art::pack::kColumnCount; ++i) {
        const art::pack::Column& column = art::pack::kColumns[i];
        emitColumn(out, cppType(column.cell), column.name, c.columns[i], cellsPerLine(column.cell));
    }
    out << "\n}  // namespace\n\n";
    if (!ns.empty()) out << "namespace " << ns << " {\n\n";
    out << "void " << fn << "(rt::SymbolLibrary& library) {\n"
        << "    using namespace art::tables;\n"
        << "    load(library, {\n"
        << "        .points = {.bytes = kPointBytes, .count = " << c.points << "},\n"
        << "        .verbs = kVerbs,\n"
        << "        .stops = {.offsets = kStopOffsets, .colors = kStopColors},\n"
        << "        .gradients = {.kinds = kGradientKinds, .stopCounts = kGradientStopCounts, "
           ".numbers = kGradientNumbers, .count = "
        << c.gradients << "},\n"
        << "        .layers = {.verbCounts = kLayerVerbCounts, .repeats = kLayerRepeats, .flags = kLayerFlags,\n"
        << "                   .strokeStyles = kLayerStrokeStyles, .fills = kLayerFills, .strokes = kLayerStrokes,\n"
        << "                   .strokeWidths = kLayerStrokeWidths, .miterLimits = kLayerMiterLimits,\n"
        << "                   .opacities = kLayerOpacities},\n"
        << "        .keys = {.frames = kKeyFrames, .eases = kKeyEases, .flags = kKeyFlags, .numbers = kKeyNumbers, "
           ".count = "
        << c.keys << "},\n"
        << "        .placements = {.instanceNames = kPlacementNames, .symbols = kPlacementSymbols,\n"
        << "                       .from = kPlacementFrom, .to = kPlacementTo, .keyCounts = kPlacementKeyCounts},\n"
        << "        .labels = {.names = kLabelNames, .frames = kLabelFrames},\n"
        << "        .symbols = {.names = kSymbolNames, .kinds = kSymbolKinds, .frameCounts = kSymbolFrameCounts,\n"
        << "                    .counts = kSymbolCounts, .labelCounts = kSymbolLabelCounts, .count = "
        << c.symbols << "},\n"
        << "    });\n"
        << "}\n";
    if (!ns.empty()) out << "\n}  // namespace " << ns << "\n";
    return out.str();
}

}  // namespace svg
