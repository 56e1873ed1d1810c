/*
 * Turns a set of SVG documents into symbol definitions for the runtime. Files are first added and
 * indexed by id, then the emitted ones are walked: unnamed drawings gather in a run, while groups
 * and shapes with an id or a data- declaration become clip symbols of their own, placed on their
 * parent's timeline. Context carries inherited state down the tree, and Builder collects the
 * placements of one symbol. The whole set has to be added before the walk, because a use may point
 * into another file. The cycle check comes last, when the edges of the whole set are known.
 */
#include "importer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "basic_shapes.h"
#include "color.h"
#include "declarations.h"
#include "gradients.h"
#include "import_error.h"
#include "number_scanner.h"
#include "path_data.h"
#include "style.h"
#include "transform_list.h"
#include "xml_file.h"

namespace svg {

namespace {

namespace fs = std::filesystem;

bool is(const pugi::xml_node& n, const char* name) { return std::strcmp(n.name(), name) == 0; }

bool isShapeElement(const pugi::xml_node& n) {
    for (const char* s : {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"})
        if (is(n, s)) return true;
    return false;
}

bool isIgnoredElement(const pugi::xml_node& n) { return is(n, "title") || is(n, "desc") || is(n, "metadata"); }

bool isGradientElement(const pugi::xml_node& n) { return is(n, "linearGradient") || is(n, "radialGradient"); }

// Null means the attribute is absent; one written with an empty value gives an empty string, so
// callers that care must test for that, as indexIds does.
const char* attrOf(const pugi::xml_node& n, const char* name) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? a.value() : nullptr;
}

const char* hrefOf(const pugi::xml_node& n) {
    if (const char* h = attrOf(n, "href")) return h;
    return attrOf(n, "xlink:href");
}

// Geometry attributes of each drawing element.
const std::map<std::string, std::set<std::string>> kGeometryAttrs = {
    {"path", {"d"}},
    {"rect", {"x", "y", "width", "height", "rx", "ry"}},
    {"circle", {"cx", "cy", "r"}},
    {"ellipse", {"cx", "cy", "rx", "ry"}},
    {"line", {"x1", "y1", "x2", "y2"}},
    {"polyline", {"points"}},
    {"polygon", {"points"}},
};

const char* const kDeclarations[] = {"data-symbol", "data-frames", "data-labels", "data-span", "data-keys"};

// Which attributes an element may carry besides its geometry.
struct AttrPolicy {
    bool presentation = true;  // fill, stroke, opacity, style...
    bool transform = true;
    bool timeline = false;    // data-frames, data-labels
    bool placement = false;   // data-span, data-keys
    bool symbolName = false;  // data-symbol
    std::set<std::string> extra;
};

// A part is a group or shape that becomes a child object of its own.
bool isPart(const pugi::xml_node& n) {
    for (const char* a : {"id", "data-symbol", "data-frames", "data-labels", "data-span", "data-keys"})
        if (n.attribute(a)) return true;
    return false;
}

double round9(double v) {
    // Nine decimals remove rounding noise: 0.30000000000000004 becomes 0.3, and -1e-12 rounds to
    // minus zero, which the next line turns into 0.
    double r = std::round(v * 1e9) / 1e9;
    return r == 0 ? 0 : r;  // no negative zero
}

// Splits a matrix into the translate, rotate and scale of a display object;
// false when it skews.
bool decompose(const rt::Matrix& m, rt::Keyframe& k) {
    // The lengths of the two axes are the scales. A zero length has no direction to read a
    // rotation from, and sx is a divisor below, so that case returns false too, with k untouched.
    double sx = std::hypot(m.a, m.b);
    double sy = std::hypot(m.c, m.d);
    if (sx == 0 || sy == 0) return false;
    double dot = m.a * m.c + m.b * m.d;
    // Perpendicular axes have a zero dot product; scaling the tolerance by both lengths keeps the
    // test equally strict at any size.
    if (std::fabs(dot) > 1e-9 * sx * sy) return false;
    k.x = round9(m.tx);
    k.y = round9(m.ty);
    k.scaleX = round9(sx);
    // The determinant carries the sign, so a mirror ends up in scaleY. For scale(-1, 1) sx is 1,
    // the determinant -1, scaleY -1 and the rotation 180 degrees, which together give the same
    // matrix.
    k.scaleY = round9(m.determinant() / sx);
    k.rotation = round9(std::atan2(m.b, m.a) * 180.0 / M_PI);
    return true;
}

// Expects a layer already in the symbol's coordinates and adds half the stroke width on each side.
// A 10 by 10 square at 0, 0 with a stroke of 2 gives x -1, y -1, width 12 and height 12.
rt::Rect layerBounds(const rt::ShapeLayer& l) {
    rt::Rect r = exactBounds(l.path);
    if (l.stroked) {
        double h = l.strokeStyle.width / 2;
        r = {r.x - h, r.y - h, r.width + 2 * h, r.height + 2 * h};
    }
    return r;
}

void transformPath(rt::Path& p, const rt::Matrix& m) {
    for (rt::Point& pt : p.points) pt = m.apply(pt);
}

// One source file with what is looked up in it. The nodes in ids belong to the document in xml,
// and gradients refers to both, so the three have to live together. xml sits behind a pointer, so
// moving the struct does not move the XmlFile.
struct FileState {
    std::unique_ptr<XmlFile> xml;
    // False for a file that is only referred to: its ids can be found, but its symbols are not
    // built.
    bool emit = false;
    std::map<std::string, pugi::xml_node> ids;
    std::string stem;
    std::unique_ptr<GradientResolver> gradients;
};

struct Context {
    rt::Matrix ctm;  // from the element's parent coordinates to the symbol's
    Style style;
    double opacity = 1;  // of unnamed groups around the element, inside the symbol
};

// One clip symbol under construction.
struct Builder {
    std::string name;
    Timeline timeline;
    std::vector<rt::Placement> placements;
    std::shared_ptr<rt::ShapeData> run;  // unnamed drawing collected since the last part
    int nextAnon = 1;
    // Counts per symbol: the first unnamed pieces of hero are hero:1 and hero:2. isLate relies on
    // the colon to find the owner.
    std::string anonName() { return name + ":" + std::to_string(nextAnon++); }
};

class Importer {
public:
    // Call add for the whole set first and then run once; run moves the symbols out.
    void add(const SourceFile& src, bool emit);
    ImportResult run();

private:
    [[noreturn]] void fail(const FileState& f, const pugi::xml_node& n, const std::string& what) const {
        throw ImportError(f.xml->path(), f.xml->lineOf(n), what);
    }
    [[noreturn]] void failAt(const FileState& f, const pugi::xml_node& n, const char* attr,
                             const std::string& what) const {
        throw ImportError(f.xml->path(), f.xml->lineOfAttribute(n, attr), what);
    }

    void indexIds(FileState& f, const pugi::xml_node& n);
    std::string nameOf(const FileState& f, const pugi::xml_node& n) const;
    void checkAttributes(const FileState& f, const pugi::xml_node& n, const AttrPolicy& policy) const;
    Style computeStyle(const FileState& f, const pugi::xml_node& n, const Style& parent, ElementProps& props) const;
    rt::Matrix transformOf(const FileState& f, const pugi::xml_node& n) const;
    Timeline timelineOf(const FileState& f, const pugi::xml_node& n) const;

    // Builds the clip symbol `name` from the content of `n`; a shape element
    // is its own content. `n`'s own transform and opacity are not part of it.
    void buildSymbol(FileState& f, const pugi::xml_node& n, const std::string& name, const Style& outer);
    void walkChildren(FileState& f, const pugi::xml_node& parent, const Context& ctx, Builder& b);
    void walkElement(FileState& f, const pugi::xml_node& n, const Context& ctx, Builder& b);
    void walkDefs(FileState& f, const pugi::xml_node& defs, const Style& style);
    void addPart(FileState& f, const pugi::xml_node& n, const Context& ctx, Builder& b);
    void addUse(FileState& f, const pugi::xml_node& n, const Context& ctx, Builder& b);
    // `ownSymbol`: the shape is a part by itself, so its own transform and
    // opacity belong to its placement.
    void addLeaf(FileState& f, const pugi::xml_node& n, const Context& ctx, Builder& b, bool ownSymbol = false);
    rt::Path geometryOf(const FileState& f, const pugi::xml_node& n) const;
    // The placements of a part or use: one per span, with its keys.
    void place(FileState& f, const pugi::xml_node& n, const std::string& instance, const std::string& symbol,
               const rt::Keyframe& base, Builder& b);
    void flush(Builder& b);
    void define(rt::SymbolDef def, const FileState& f, int line);
    void checkCycles() const;

    // A std::map keeps its elements in place as files are added. The gradient resolvers depend on
    // that, because they refer to the ids inside.
    std::map<std::string, FileState> files_;  // by normalised path
    // Keys in the order they were added, which is the order run builds in, so which of two
    // clashing definitions counts as the first does not depend on file names.
    std::vector<std::string> order_;
    std::map<std::string, rt::SymbolDef> symbols_;
    std::map<std::string, std::string> where_;  // symbol -> "file:line" of its definition
    // One part or use: the symbol from holds the symbol to. checkCycles takes where apart again at
    // its last colon.
    struct Edge {
        std::string from, to, where;
    };
    std::vector<Edge> edges_;
};

// --- files and names ---------------------------------------------------------

void Importer::add(const SourceFile& src, bool emit) {
    // Normalising makes art/./hero.svg and art/hero.svg one file. addUse builds its lookup key the
    // same way.
    std::string key = fs::path(src.path).lexically_normal().string();
    if (files_.count(key)) {
        // A file given again keeps its first text, and can gain emit but not lose it.
        if (emit) files_[key].emit = true;
        return;
    }
    FileState f;
    f.xml = std::make_unique<XmlFile>(src.path, src.text);
    f.emit = emit;
    f.stem = fs::path(src.path).stem().string();
    pugi::xml_node root = f.xml->root();
    if (!is(root, "svg")) fail(f, root, "the root element must be <svg>, not <" + std::string(root.name()) + ">");
    indexIds(f, root);
    auto [it, inserted] = files_.emplace(key, std::move(f));
    // Made only now, when the ids have reached their final place in the map. The resolver keeps a
    // reference to them, which would dangle if it were taken from f before the move.
    it->second.gradients = std::make_unique<GradientResolver>(*it->second.xml, it->second.ids);
    order_.push_back(key);
}

// Goes through the whole tree, defs and gradients included, as paints and uses both look up their
// targets in this one map. Ids are unique per file; two files may share one.
void Importer::indexIds(FileState& f, const pugi::xml_node& n) {
    if (const char* id = attrOf(n, "id")) {
        if (!*id) failAt(f, n, "id", "empty id");
        auto [it, inserted] = f.ids.emplace(id, n);
        if (!inserted)
            failAt(f, n, "id",
                   "id \"" + std::string(id) + "\" is used twice (first on line " +
                       std::to_string(f.xml->lineOf(it->second)) + ")");
    }
    for (const pugi::xml_node& c : n.children())
        if (c.type() == pugi::node_element) indexIds(f, c);
}

// A symbol's name: data-symbol when given; for the root its id, or else the
// file's name; otherwise the name of the nearest named ancestor, a dot and the id.
std::string Importer::nameOf(const FileState& f, const pugi::xml_node& n) const {
    if (const char* s = attrOf(n, "data-symbol")) return s;
    if (n == f.xml->root()) return attrOf(n, "id") ? attrOf(n, "id") : f.stem;
    pugi::xml_node a = n.parent();
    while (a != f.xml->root() && !attrOf(a, "id") && !attrOf(a, "data-symbol")) a = a.parent();
    // n needs an id here; callers make sure it has that or data-symbol. The recursion joins the
    // names: hand inside arm inside hero gives hero.arm.hand, while data-symbol "Arm" on arm cuts
    // the chain and gives Arm.hand.
    return nameOf(f, a) + "." + attrOf(n, "id");
}

// --- attributes ----------------------------------------------------------------

void Importer::checkAttributes(const FileState& f, const pugi::xml_node& n, const AttrPolicy& policy) const {
    // Geometry is matched per element, so cx passes on a circle and fails on a rect. What no rule
    // accepts reaches the failure at the end, so a mistyped attribute is not dropped in silence.
    auto geo = kGeometryAttrs.find(n.name());
    for (const pugi::xml_attribute& a : n.attributes()) {
        std::string an = a.name();
        if (an == "id" || policy.extra.count(an)) continue;
        if (geo != kGeometryAttrs.end() && geo->second.count(an)) continue;
        if (an == "transform" && policy.transform) continue;
        if ((an == "style" || isProperty(an)) && policy.presentation) {
            if (an == "stop-color" || an == "stop-opacity")
                failAt(f, n, a.name(), an + " belongs on <stop>, not on <" + n.name() + ">");
            continue;
        }
        if (an.rfind("data-", 0) == 0) {
            bool known = std::find_if(std::begin(kDeclarations), std::end(kDeclarations),
                                      [&](const char* d) { return an == d; }) != std::end(kDeclarations);
            if (!known)
                failAt(f, n, a.name(),
                       "unknown declaration \"" + an +
                           "\" (use data-symbol, data-frames, data-labels, data-span, data-keys)");
            bool allowed = ((an == "data-frames" || an == "data-labels") && policy.timeline) ||
                           ((an == "data-span" || an == "data-keys") && policy.placement) ||
                           (an == "data-symbol" && policy.symbolName);
            if (!allowed) failAt(f, n, a.name(), an + " is not allowed on this <" + std::string(n.name()) + ">");
            continue;
        }
        if (an == "class") failAt(f, n, a.name(), "class is not supported: there is no CSS, use attributes or style");
        failAt(f, n, a.name(), "attribute \"" + an + "\" is not supported on <" + std::string(n.name()) + ">");
    }
}

Style Importer::computeStyle(const FileState& f, const pugi::xml_node& n, const Style& parent,
                             ElementProps& props) const {
    // Inherited values come from this copy of the parent. Attributes are applied first and the
    // style attribute after them, so style wins where both set a property. What is not inherited,
    // such as opacity, goes to props, which callers pass in fresh.
    Style s = parent;
    for (const pugi::xml_attribute& a : n.attributes()) {
        if (!isProperty(a.name())) continue;
        try {
            applyProperty(a.name(), a.value(), parent, s, props);
        } catch (const ValueError& e) {
            failAt(f, n, a.name(), std::string(a.name()) + ": " + e.what());
        }
    }
    if (const char* st = attrOf(n, "style")) {
        try {
            forEachDeclaration(st, [&](std::string_view name, std::string_view value) {
                if (!isProperty(name)) throw ValueError("property \"" + std::string(name) + "\" is not supported");
                applyProperty(name, value, parent, s, props);
            });
        } catch (const ValueError& e) {
            failAt(f, n, "style", std::string("style: ") + e.what());
        }
    }
    return s;
}

rt::Matrix Importer::transformOf(const FileState& f, const pugi::xml_node& n) const {
    const char* t = attrOf(n, "transform");
    if (!t) return {};
    try {
        return parseTransformList(t);
    } catch (const ValueError& e) {
        failAt(f, n, "transform", std::string("transform: ") + e.what());
    }
}

Timeline Importer::timelineOf(const FileState& f, const pugi::xml_node& n) const {
    // Frames have to be read first, because parseLabels is given their count. Without data-frames
    // the default of Timeline stays.
    Timeline t;
    try {
        if (const char* fr = attrOf(n, "data-frames")) t.frames = parseFrameCount(fr);
    } catch (const ValueError& e) {
        failAt(f, n, "data-frames", e.what());
    }
    try {
        if (const char* l = attrOf(n, "data-labels")) t.labels = parseLabels(l, t.frames);
    } catch (const ValueError& e) {
        failAt(f, n, "data-labels", std::string("data-labels: ") + e.what());
    }
    return t;
}

// --- symbols -------------------------------------------------------------------

void Importer::define(rt::SymbolDef def, const FileState& f, int line) {
    std::string here = f.xml->path() + ":" + std::to_string(line);
    // Names are shared by the whole run, so two files that both declare Arm clash here.
    auto it = where_.find(def.name);
    if (it != where_.end())
        throw ImportError(f.xml->path(), line,
                          "symbol \"" + def.name + "\" is defined twice (first at " + it->second + ")");
    where_[def.name] = here;
    symbols_[def.name] = std::move(def);
}

void Importer::flush(Builder& b) {
    if (!b.run || b.run->layers.empty()) return;
    rt::SymbolDef s;
    s.name = b.anonName();
    s.kind = rt::SymbolKind::Shape;
    s.shape = b.run;
    rt::Placement p;
    p.symbol = s.name;
    // Unnamed drawing cannot carry data-span, so it stays for the whole timeline.
    p.from = 1;
    p.to = b.timeline.frames;
    b.placements.push_back(p);
    symbols_[s.name] = std::move(s);
    // The symbol now holds the layers; dropping the pointer makes the next drawing start a new
    // run.
    b.run.reset();
}

// Parts nested in n come back here with a Builder of their own, so inner symbols are defined
// before the one that holds them. The Context starts with the default matrix and full opacity, so
// drawings are stored in the symbol's own coordinates.
void Importer::buildSymbol(FileState& f, const pugi::xml_node& n, const std::string& name, const Style& outer) {
    Builder b;
    b.name = name;
    b.timeline = timelineOf(f, n);
    ElementProps props;
    Context ctx;
    ctx.style = computeStyle(f, n, outer, props);
    if (isShapeElement(n)) {
        addLeaf(f, n, ctx, b, true);
    } else {
        walkChildren(f, n, ctx, b);
    }
    flush(b);
    rt::SymbolDef def;
    def.name = name;
    def.kind = rt::SymbolKind::Clip;
    def.frameCount = b.timeline.frames;
    def.labels = b.timeline.labels;
    def.placements = std::move(b.placements);
    define(std::move(def), f, f.xml->lineOf(n));
}

void Importer::walkChildren(FileState& f, const pugi::xml_node& parent, const Context& ctx, Builder& b) {
    for (const pugi::xml_node& c : parent.children()) {
        switch (c.type()) {
            case pugi::node_element:
                walkElement(f, c, ctx, b);
                break;
            case pugi::node_pcdata:
            case pugi::node_cdata:
                fail(f, c, "text content is not supported: the game draws text itself");
            default:
                break;  // comments
        }
    }
}

void Importer::walkElement(FileState& f, const pugi::xml_node& n, const Context& ctx, Builder& b) {
    if (isIgnoredElement(n) || isGradientElement(n)) return;  // gradients are found by id
    if (is(n, "defs")) {
        checkAttributes(f, n, AttrPolicy{false, false, false, false, false, {}});
        // Definitions take the style around defs but not its matrix or opacity; those come from
        // wherever a use places them.
        walkDefs(f, n, ctx.style);
        return;
    }
    if (is(n, "use")) return addUse(f, n, ctx, b);
    if (!is(n, "g") && !isShapeElement(n)) {
        if (is(n, "text") || is(n, "tspan"))
            fail(f, n, "<" + std::string(n.name()) + "> is not supported: the game draws text itself, in its font");
        fail(f, n, "<" + std::string(n.name()) + "> is not supported");
    }
    if (isPart(n)) return addPart(f, n, ctx, b);
    if (isShapeElement(n)) return addLeaf(f, n, ctx, b);

    // An unnamed group: its transform and style reach its children.
    checkAttributes(f, n, AttrPolicy{});
    ElementProps props;
    Context inner;
    inner.style = computeStyle(f, n, ctx.style, props);
    inner.ctm = ctx.ctm * transformOf(f, n);
    // Opacities multiply down the tree: 0.5 inside 0.5 gives 0.25. addLeaf works the product into
    // the paints.
    inner.opacity = ctx.opacity * props.opacity;
    // Marks where this group's layers begin, so drawings already in the run are left out of the
    // overlap test. The index stays good when opacity is below 1, because parts and uses, which
    // would flush the run, are refused there.
    size_t first = b.run ? b.run->layers.size() : 0;
    walkChildren(f, n, inner, b);
    if (props.opacity < 1 && b.run) {
        // The runtime fades each drawing on its own; SVG fades the group as one.
        // They agree only while the group's drawings do not overlap.
        const auto& layers = b.run->layers;
        for (size_t i = first; i < layers.size(); ++i)
            for (size_t j = i + 1; j < layers.size(); ++j)
                if (layerBounds(layers[i]).intersects(layerBounds(layers[j])))
                    failAt(f, n, "opacity",
                           "opacity on a group whose drawings overlap is not supported (each would fade on its "
                           "own): use fill-opacity and stroke-opacity on the drawings");
    }
}

void Importer::walkDefs(FileState& f, const pugi::xml_node& defs, const Style& style) {
    for (const pugi::xml_node& c : defs.children()) {
        if (c.type() != pugi::node_element) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
                fail(f, c, "text content is not supported");
            continue;
        }
        if (isGradientElement(c) || isIgnoredElement(c)) continue;
        if (!is(c, "g") && !isShapeElement(c)) fail(f, c, "<" + std::string(c.name()) + "> is not supported in <defs>");
        if (!attrOf(c, "id") && !attrOf(c, "data-symbol"))
            fail(f, c, "a drawing in <defs> needs an id (or data-symbol), or it can never be used");
        AttrPolicy policy;
        policy.timeline = true;
        policy.symbolName = true;
        checkAttributes(f, c, policy);
        // Defines the symbol without placing it; it appears where a use names it.
        buildSymbol(f, c, nameOf(f, c), style);
    }
}

void Importer::addPart(FileState& f, const pugi::xml_node& n, const Context& ctx, Builder& b) {
    AttrPolicy policy;
    policy.timeline = is(n, "g");
    policy.placement = true;
    policy.symbolName = true;
    checkAttributes(f, n, policy);
    if (ctx.opacity < 1)
        fail(f, n,
             "a part (a group with an id or declarations) inside a group with opacity is not supported: "
             "give the part its own opacity");
    // Drawings collected so far are placed before the part, which keeps the document's order.
    // Without this they would join a later run and be placed after it.
    flush(b);
    ElementProps props;
    Style partStyle = computeStyle(f, n, ctx.style, props);
    (void)partStyle;
    rt::Keyframe base;
    // Transforms of the unnamed groups around the part end up in its placement here, as
    // buildSymbol is given no matrix.
    if (!decompose(ctx.ctm * transformOf(f, n), base))
        failAt(f, n, attrOf(n, "transform") ? "transform" : "id",
               "a part's transform must be made of translate, rotate and scale: it cannot skew");
    base.alpha = props.opacity;
    const char* id = attrOf(n, "id");
    std::string symbol = id || attrOf(n, "data-symbol") ? nameOf(f, n) : b.anonName();
    buildSymbol(f, n, symbol, ctx.style);
    // Has to follow buildSymbol, as the tests read the finished symbol. At full opacity they are
    // skipped, since overlaps then make no difference.
    if (props.opacity < 1) {
        const rt::SymbolDef& def = symbols_[symbol];
        std::vector<rt::Rect> boxes;
        for (const rt::Placement& p : def.placements) {
            const rt::SymbolDef* child = symbols_.count(p.symbol) ? &symbols_[p.symbol] : nullptr;
            if (!child || child->kind != rt::SymbolKind::Shape)
                failAt(f, n, "opacity", "opacity on a part that holds other parts is not supported");
            for (const auto& l : child->shape->layers) {
                if (l.filled && l.stroked)
                    failAt(f, n, "opacity",
                           "opacity on a part with a drawing that has both fill and stroke is not supported (the "
                           "stroke would show the fill through): use fill-opacity and stroke-opacity");
                boxes.push_back(layerBounds(l));
            }
        }
        for (size_t i = 0; i < boxes.size(); ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].intersects(boxes[j]))
                    failAt(f, n, "opacity",
                           "opacity on a part whose drawings overlap is not supported (each would fade on its own)");
    }
    place(f, n, id ? id : "", symbol, base, b);
}

void Importer::addUse(FileState& f, const pugi::xml_node& n, const Context& ctx, Builder& b) {
    for (const pugi::xml_attribute& a : n.attributes()) {
        std::string an = a.name();
        // Runs before checkAttributes, whose presentation flag has to be on for opacity and would
        // let fill or stroke through with it.
        if (isProperty(an) && an != "opacity")
            failAt(f, n, a.name(), an + " on <use> is not supported: a used symbol keeps its own style");
        if (an == "width" || an == "height" || an == "style") failAt(f, n, a.name(), an + " on <use> is not supported");
    }
    AttrPolicy policy;
    policy.presentation = true;  // only opacity gets past the check above
    policy.placement = true;
    policy.extra = {"href", "xlink:href", "x", "y"};
    checkAttributes(f, n, policy);
    if (ctx.opacity < 1)
        fail(f, n, "<use> inside a group with opacity is not supported: give the <use> its own opacity");
    const char* href = hrefOf(n);
    const char* hrefAttr = attrOf(n, "href") ? "href" : "xlink:href";
    if (!href) fail(f, n, "<use> needs an href");
    std::string ref = href;
    // Nothing before the hash means this file. A reference with no hash, or with nothing after it,
    // is refused.
    size_t hash = ref.find('#');
    if (hash == std::string::npos || hash + 1 == ref.size())
        failAt(f, n, hrefAttr, "href \"" + ref + "\" must end in #id");
    const FileState* target = &f;
    if (hash > 0) {
        // The path is relative to the file that holds the use: ../common/eye.svg#lid in
        // art/hero.svg looks for common/eye.svg, which must have been added under that key.
        fs::path p = (fs::path(f.xml->path()).parent_path() / ref.substr(0, hash)).lexically_normal();
        auto it = files_.find(p.string());
        if (it == files_.end())
            failAt(f, n, hrefAttr, "href \"" + ref + "\": " + p.string() + " is not among the imported files");
        target = &it->second;
    }
    std::string id = ref.substr(hash + 1);
    auto el = target->ids.find(id);
    if (el == target->ids.end()) failAt(f, n, hrefAttr, "href \"" + ref + "\": no element has id \"" + id + "\"");
    const pugi::xml_node t = el->second;
    if (!is(t, "g") && !isShapeElement(t) && !is(t, "svg"))
        failAt(f, n, hrefAttr, "href \"" + ref + "\" points at a <" + std::string(t.name()) + ">, not a drawing");

    ElementProps props, targetProps;
    Style ignored;
    computeStyle(f, n, ignored, props);
    // Given the target's own file, so a bad value there is reported with that file's path and
    // line. Only the opacities are used from these two calls, because the use does not restyle its
    // symbol.
    computeStyle(*target, t, ignored, targetProps);
    double x = 0, y = 0;
    try {
        if (const char* v = attrOf(n, "x")) x = parseLength(v);
        if (const char* v = attrOf(n, "y")) y = parseLength(v);
    } catch (const ValueError& e) {
        fail(f, n, std::string("<use> x or y: ") + e.what());
    }
    // SVG draws the used element with its own transform inside the use's.
    rt::Matrix m = ctx.ctm * transformOf(f, n) * rt::Matrix::translation(x, y);
    // The symbol leaves out the target's own transform, so it is added here. The root is the
    // exception, since run refuses a transform on it.
    if (t != target->xml->root()) m = m * transformOf(*target, t);
    rt::Keyframe base;
    if (!decompose(m, base)) fail(f, n, "the transform of a <use> must be made of translate, rotate and scale");
    // Both opacities count, since the symbol holds neither: 0.5 on the use and 0.5 on the target
    // fade to 0.25.
    base.alpha = props.opacity * targetProps.opacity;
    flush(b);
    // nameOf gives the name the target gets when its own file is built, so both sides must keep
    // using it. The symbol itself may not exist yet.
    place(f, n, attrOf(n, "id") ? attrOf(n, "id") : "", nameOf(*target, t), base, b);
}

void Importer::place(FileState& f, const pugi::xml_node& n, const std::string& instance, const std::string& symbol,
                     const rt::Keyframe& base, Builder& b) {
    std::vector<Span> spans{{1, b.timeline.frames}};
    std::vector<KeySpec> specs;
    try {
        if (const char* s = attrOf(n, "data-span")) spans = parseSpans(s, b.timeline);
    } catch (const ValueError& e) {
        failAt(f, n, "data-span", std::string("data-span: ") + e.what());
    }
    std::vector<std::vector<rt::Keyframe>> keys;
    try {
        if (const char* k = attrOf(n, "data-keys")) specs = parseKeys(k, b.timeline);
        // Gives one list of keys per span, in the same order, which the loop below counts on. It
        // runs without data-keys too, as base reaches the placements in no other way.
        keys = resolveKeys(base, specs, spans);
    } catch (const ValueError& e) {
        failAt(f, n, "data-keys", std::string("data-keys: ") + e.what());
    }
    std::string where = f.xml->path() + ":" + std::to_string(f.xml->lineOf(n));
    for (size_t i = 0; i < spans.size(); ++i) {
        rt::Placement p;
        p.instanceName = instance;
        p.symbol = symbol;
        p.from = spans[i].from;
        p.to = spans[i].to;
        p.keys = keys[i];
        b.placements.push_back(std::move(p));
    }
    edges_.push_back({b.name, symbol, where});
}

// --- drawings ------------------------------------------------------------------

rt::Path Importer::geometryOf(const FileState& f, const pugi::xml_node& n) const {
    // A missing attribute takes the fallback; a bad one fails on its own line. failAt throws
    // ImportError, which the ValueError handler further down does not catch, so the message is not
    // wrapped twice.
    auto num = [&](const char* name, double fallback) {
        const char* v = attrOf(n, name);
        if (!v) return fallback;
        try {
            if (std::strchr(v, '%')) throw ValueError("percentages are not supported");
            return parseLength(v);
        } catch (const ValueError& e) {
            failAt(f, n, name, std::string(name) + ": " + e.what());
        }
    };
    auto nonNegative = [&](const char* name, double v) {
        if (v < 0) failAt(f, n, name, std::string(name) + " must not be negative");
        return v;
    };
    try {
        if (is(n, "path")) {
            const char* d = attrOf(n, "d");
            return d ? parsePathData(d) : rt::Path{};
        }
        if (is(n, "rect")) {
            double w = nonNegative("width", num("width", 0)), h = nonNegative("height", num("height", 0));
            // An empty path is how this method says there is nothing to draw; addLeaf returns when
            // it gets one.
            if (w == 0 || h == 0) return {};
            std::optional<double> rx, ry;
            if (attrOf(n, "rx")) rx = nonNegative("rx", num("rx", 0));
            if (attrOf(n, "ry")) ry = nonNegative("ry", num("ry", 0));
            return rectPath(num("x", 0), num("y", 0), w, h, rx, ry);
        }
        if (is(n, "circle")) {
            double r = nonNegative("r", num("r", 0));
            return r == 0 ? rt::Path{} : rt::Path().ellipse(num("cx", 0), num("cy", 0), r, r);
        }
        if (is(n, "ellipse")) {
            double rx = nonNegative("rx", num("rx", 0)), ry = nonNegative("ry", num("ry", 0));
            return rx == 0 || ry == 0 ? rt::Path{} : rt::Path().ellipse(num("cx", 0), num("cy", 0), rx, ry);
        }
        if (is(n, "line")) return rt::Path().moveTo(num("x1", 0), num("y1", 0)).lineTo(num("x2", 0), num("y2", 0));
        if (is(n, "polyline") || is(n, "polygon")) {
            const char* pts = attrOf(n, "points");
            return pts ? polyPath(pts, is(n, "polygon")) : rt::Path{};
        }
    } catch (const ValueError& e) {
        const char* attr = is(n, "path") ? "d" : "points";
        failAt(f, n, attr, std::string(attr) + ": " + e.what());
    }
    fail(f, n, "<" + std::string(n.name()) + "> is not supported");
}

void Importer::addLeaf(FileState& f, const pugi::xml_node& n, const Context& ctx, Builder& b, bool ownSymbol) {
    const bool isOwnSymbol = ownSymbol;
    // A shape that is its own symbol has been checked by addPart or walkDefs, under a policy that
    // admits its declarations; the default one here would refuse them.
    if (!ownSymbol) checkAttributes(f, n, AttrPolicy{});
    ElementProps props;
    Style s = computeStyle(f, n, ctx.style, props);
    // A shape that is a part of its own has its transform and opacity on its placement.
    rt::Matrix m = isOwnSymbol ? ctx.ctm : ctx.ctm * transformOf(f, n);
    double opacity = isOwnSymbol ? ctx.opacity : ctx.opacity * props.opacity;
    rt::Path path = geometryOf(f, n);
    if (path.empty()) return;

    rt::ShapeLayer layer;
    // A line encloses nothing, so a fill on it, inherited or its own, is ignored.
    const bool hasArea = !is(n, "line");
    layer.filled = hasArea && s.fill.kind != PaintSpec::Kind::None;
    layer.stroked = s.stroke.kind != PaintSpec::Kind::None && s.strokeWidth > 0;
    if (!layer.filled && !layer.stroked) return;  // draws nothing
    if (layer.filled && layer.stroked && opacity < 1)
        failAt(f, n, "opacity",
               "opacity on a drawing with both fill and stroke is not supported (the stroke would show the fill "
               "through): use fill-opacity and stroke-opacity");
    // Measured before transformPath, because objectBoundingBox units refer to the shape in its own
    // coordinates; m goes to the gradient separately.
    rt::Rect bbox = exactBounds(path);
    const int line = f.xml->lineOf(n);
    auto paintOf = [&](const PaintSpec& spec, double alpha) {
        if (spec.kind == PaintSpec::Kind::Url) return f.gradients->paint(spec.id, bbox, m, alpha, line);
        return rt::Paint::solid(withAlpha(spec.color, alpha));
    };
    if (layer.filled) {
        layer.fill = paintOf(s.fill, s.fillOpacity * opacity);
        layer.fillRule = s.fillRule;
    }
    if (layer.stroked) {
        // Strokes are drawn in the symbol's coordinates, so the transform may
        // only scale them evenly.
        bool similar = (std::fabs(m.a - m.d) < 1e-9 && std::fabs(m.b + m.c) < 1e-9) ||
                       (std::fabs(m.a + m.d) < 1e-9 && std::fabs(m.b - m.c) < 1e-9);
        // The first case is a rotation with even scaling, the second the same with a mirror.
        // scale(2) has a = d = 2 and passes, scale(2, -2) passes as the second case, and scale(2,
        // 1) fits neither.
        if (!similar) fail(f, n, "a stroke under a transform that scales unevenly or skews is not supported");
        layer.stroke = paintOf(s.stroke, s.strokeOpacity * opacity);
        // The determinant is the area factor, so its root is the length factor: under scale(2) it
        // is 4, the root is 2, and a width of 3 becomes 6.
        layer.strokeStyle.width = s.strokeWidth * std::sqrt(std::fabs(m.determinant()));
        layer.strokeStyle.join = s.join;
        layer.strokeStyle.cap = s.cap;
        layer.strokeStyle.miterLimit = s.miterLimit;
    }
    // The paints above needed the shape's own coordinates; from here on the layer is in the
    // symbol's, which lets layerBounds compare layers with one another.
    transformPath(path, m);
    layer.path = std::move(path);
    if (!b.run) b.run = std::make_shared<rt::ShapeData>();
    b.run->layers.push_back(std::move(layer));
}

// --- whole run -------------------------------------------------------------------

void Importer::checkCycles() const {
    std::map<std::string, std::vector<const Edge*>> out;
    for (const Edge& e : edges_) out[e.from].push_back(&e);
    std::map<std::string, int> state;  // 1: on the path, 2: done
    std::function<void(const std::string&)> visit = [&](const std::string& s) {
        state[s] = 1;
        // For a symbol that holds nothing, this adds an empty entry to out while the loop below is
        // going through it; a std::map keeps its iterators valid when that happens.
        for (const Edge* e : out[s]) {
            int st = state[e->to];
            // Only a symbol still on the current path closes a cycle. One that is done may be
            // reached again: two parts that both use eye are fine.
            if (st == 1) {
                // Split at the last colon, because the path may hold others, as in
                // C:/art/hero.svg:12.
                size_t colon = e->where.rfind(':');
                throw ImportError(e->where.substr(0, colon), std::stoi(e->where.substr(colon + 1)),
                                  "symbol \"" + e->to + "\" ends up inside itself");
            }
            if (st == 0) visit(e->to);
        }
        state[s] = 2;
    };
    for (const auto& [from, edges] : out)
        if (state[from] == 0) visit(from);
}

ImportResult Importer::run() {
    for (const std::string& key : order_) {
        FileState& f = files_[key];
        if (!f.emit) continue;
        pugi::xml_node root = f.xml->root();
        AttrPolicy policy;
        policy.transform = false;
        policy.timeline = true;
        policy.symbolName = true;
        policy.extra = {"xmlns", "xmlns:xlink", "version", "viewBox", "width", "height", "preserveAspectRatio"};
        for (const pugi::xml_attribute& a : root.attributes()) {
            std::string an = a.name();
            if (an.rfind("xmlns:", 0) == 0) policy.extra.insert(an);
            // buildSymbol leaves out the opacity of its own element, and the root gets no
            // placement here to carry it, so it would be lost without a word.
            if (an == "opacity") failAt(f, root, "opacity", "opacity on the root <svg> is not supported");
        }
        checkAttributes(f, root, policy);
        buildSymbol(f, root, nameOf(f, root), Style{});
    }
    // Waits for the last file, since a cycle may run through several.
    checkCycles();
    ImportResult r;
    for (auto& [name, def] : symbols_) r.symbols.push_back(std::move(def));
    return r;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ImportError(path, 0, "cannot read the file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

ImportResult importSources(const std::vector<SourceFile>& files, const std::vector<SourceFile>& references) {
    Importer imp;
    for (const SourceFile& f : files) imp.add(f, true);
    for (const SourceFile& f : references) imp.add(f, false);
    return imp.run();
}

ImportResult importFiles(const std::vector<std::string>& paths, const std::vector<std::string>& references) {
    std::vector<SourceFile> files, refs;
    for (const std::string& p : paths) files.push_back({p, readFile(p)});
    for (const std::string& p : references) refs.push_back({p, readFile(p)});
    return importSources(files, refs);
}

// Tells whether the symbol, or one that owns it by name, is in late. The name is cut at its
// separators from the right: hero.arm:1 is tried as hero.arm:1, hero.arm and hero. A symbol called
// heroic does not match hero.
bool isLate(const std::string& symbol, const std::set<std::string>& late) {
    for (size_t end = symbol.size(); end != std::string::npos; end = symbol.find_last_of(":.", end - 1)) {
        if (late.count(symbol.substr(0, end))) return true;
        // At 0 the step end - 1 would wrap round to the largest size_t, and the search would start
        // again from the end of the name.
        if (end == 0) break;
    }
    return false;
}

// The first import treats references as such and supplies the symbols that are not late. The
// second builds paths and references alike, so late symbols can be found in either; they are taken
// in or merely checked to exist, depending on side.
ImportResult importSplit(const std::vector<std::string>& paths, const std::vector<std::string>& references,
                         const std::set<std::string>& late, Late side) {
    ImportResult r = importFiles(paths, references);
    if (late.empty()) return r;
    std::vector<rt::SymbolDef> kept;
    for (rt::SymbolDef& def : r.symbols)
        if (!isLate(def.name, late)) kept.push_back(std::move(def));
    std::set<std::string> found;
    std::vector<std::string> all = paths;
    all.insert(all.end(), references.begin(), references.end());
    // The loop binds to a member of the temporary result, which keeps that result alive until the
    // loop ends.
    for (rt::SymbolDef& def : importFiles(all).symbols) {
        if (late.count(def.name)) found.insert(def.name);
        // Late symbols come from this import alone, as the first list dropped them, so no name is
        // kept twice.
        if (side == Late::TakenIn && isLate(def.name, late)) kept.push_back(std::move(def));
    }
    // Names are matched exactly here, so an entry in late must be a symbol itself and not just the
    // start of some names.
    for (const std::string& name : late)
        if (!found.count(name)) throw ImportError(paths.empty() ? "" : paths.front(), 0, "late symbol \"" + name + "\" is declared by no file");
    std::sort(kept.begin(), kept.end(), [](const rt::SymbolDef& a, const rt::SymbolDef& b) { return a.name < b.name; });
    r.symbols = std::move(kept);
    return r;
}

}  // namespace svg
