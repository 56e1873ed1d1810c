/*
 * Serves symbols from column tables, decoding each one when it is asked for. The constructor of
 * TableSource walks the rows once, adding up counts to learn where each symbol's, layer's and
 * gradient's data begins. build() then goes straight to those starts and assembles a shape's
 * layers or a clip's placements with their keys. Points are stored as a chain of differences, so a
 * PointReader can begin at a layer only because the point before it was saved. The tables must
 * agree with themselves beforehand, since counts and indices are used as they come.
 */
#include "symbol_tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace art::tables {

namespace {

int pointsOf(rt::PathVerb v) {
    return v == rt::PathVerb::Cubic ? 3 : v == rt::PathVerb::Quad ? 2 : v == rt::PathVerb::Close ? 0 : 1;
}

// The low bit tells the sign and the rest the size: 3 gives 1 ^ -1 = -2, and 4 gives 2 ^ 0 = 2.
std::int32_t unzigzag(std::uint32_t z) { return std::int32_t(z >> 1) ^ -std::int32_t(z & 1); }

// The delta- and zigzag-coded point stream, read from any point on once the
// point before it is known.
class PointReader {
public:
    // x and y are the point just before index at, in 1/16 units. p is kept by reference, so it
    // must outlive the reader.
    PointReader(const Points& p, std::size_t at, std::int32_t x, std::int32_t y) : p_(p), i_(at), x_(x), y_(y) {}

    // Steps are added as integers and divided only on the way out, so no rounding builds up: a sum
    // of 40 becomes 2.5 units.
    rt::Point next() {
        x_ += step(0);
        y_ += step(1);
        ++i_;
        return {double(x_) / kPointsPerUnit, double(y_) / kPointsPerUnit};
    }
    // plane is 0 for x and 1 for y; the high byte lies two planes further on. With a count of 100,
    // point 7 has its y bytes at 107 and 307.
    std::int32_t step(std::size_t plane) const {
        return unzigzag(p_.bytes[p_.count * plane + i_] | std::uint32_t(p_.bytes[p_.count * (plane + 2) + i_]) << 8);
    }

private:
    const Points& p_;
    std::size_t i_;
    std::int32_t x_, y_;
};

// The tables as a source of the library's symbols. One walk over the rows at
// the start keeps where each symbol's, layer's and gradient's data begins (and
// the point before each layer's first), so any symbol can be built alone.
class TableSource : public rt::SymbolSource {
public:
    TableSource(const Tables& t, std::shared_ptr<const void> storage) : t_(t), storage_(std::move(storage)) {
        const Symbols& s = t.symbols;
        symbols_.resize(s.count);
        // Running totals of the rows used so far; a symbol's starts are noted before its own
        // counts are added. With shapes of 2 and 3 layers, the second starts at layer 2.
        std::uint32_t label = 0, layer = 0, placement = 0, key = 0;
        for (std::size_t i = 0; i < s.count; ++i) {
            symbols_[i] = {label, s.kinds[i] == std::uint8_t(rt::SymbolKind::Shape) ? layer : placement, key};
            label += s.labelCounts[i];
            if (s.kinds[i] == std::uint8_t(rt::SymbolKind::Shape)) {
                layer += s.counts[i];
            } else {
                for (std::uint16_t k = 0; k < s.counts[i]; ++k) key += t.placements.keyCounts[placement++];
            }
        }
        layers_.resize(layer);
        std::uint32_t verb = 0, point = 0;
        for (std::uint32_t i = 0; i < layer; ++i) {
            layers_[i] = {verb, point, 0, 0};
            if (t.layers.repeats[i]) {
                ++point;  // a repeated path stores its first point only
                continue;
            }
            for (std::uint16_t v = 0; v < t.layers.verbCounts[i]; ++v)
                point += std::uint32_t(pointsOf(rt::PathVerb(t.verbs[verb++])));
        }
        // The point before each layer's first: the sum of every step before it.
        const std::uint8_t* bytes = t.points.bytes;
        const std::size_t n = t.points.count;
        std::int32_t x = 0, y = 0;
        std::uint32_t at = 0;
        // The layers' first points never go backwards, so at runs through the stream once for all
        // of them. A layer's own steps are added when the next layer is reached; those after the
        // last layer's start are not needed.
        for (LayerStart& l : layers_) {
            for (; at < l.point; ++at) {
                x += unzigzag(bytes[at] | std::uint32_t(bytes[2 * n + at]) << 8);
                y += unzigzag(bytes[n + at] | std::uint32_t(bytes[3 * n + at]) << 8);
            }
            l.x = x;
            l.y = y;
        }
        gradients_.resize(t.gradients.count);
        firstStops_.resize(t.gradients.count);
        // stop grows by gradient i's count before i is raised, so counts of 2, 3 and 2 give starts
        // 0, 2 and 5.
        for (std::uint32_t i = 0, stop = 0; i < t.gradients.count; stop += t.gradients.stopCounts[i++])
            firstStops_[i] = stop;
        byName_.resize(s.count);
        for (std::size_t i = 0; i < s.count; ++i) byName_[i] = std::uint32_t(i);
        // Sorted by strcmp; indexOf() must compare the same way for its binary search to work.
        std::sort(byName_.begin(), byName_.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return std::strcmp(s.names[a], s.names[b]) < 0; });
    }

    std::size_t size() const override { return t_.symbols.count; }
    const char* nameAt(std::size_t i) const override { return t_.symbols.names[i]; }
    rt::SymbolKind kindAt(std::size_t i) const override { return rt::SymbolKind(t_.symbols.kinds[i]); }

    // Returns size() when no symbol has the name. lower_bound gives the first name not less than
    // the one sought, so equality still has to be tested.
    std::size_t indexOf(const std::string& name) const override {
        const char* const* names = t_.symbols.names;
        auto it = std::lower_bound(byName_.begin(), byName_.end(), name.c_str(),
                                   [&](std::uint32_t i, const char* n) { return std::strcmp(names[i], n) < 0; });
        return it != byName_.end() && name == names[*it] ? *it : size();
    }

    rt::SymbolDef build(std::size_t i) const override {
        const Symbols& s = t_.symbols;
        const SymbolStart& start = symbols_[i];
        rt::SymbolDef def;
        def.name = s.names[i];
        def.kind = rt::SymbolKind(s.kinds[i]);
        def.frameCount = s.frameCounts[i];
        for (std::uint32_t k = start.label; k < start.label + s.labelCounts[i]; ++k)
            def.labels.emplace_back(t_.labels.names[k], t_.labels.frames[k]);
        if (def.kind == rt::SymbolKind::Shape) {
            auto shape = std::make_shared<rt::ShapeData>();
            shape->layers.reserve(s.counts[i]);
            for (std::uint32_t k = start.first; k < start.first + s.counts[i]; ++k) shape->layers.push_back(layer(k));
            def.shape = std::move(shape);
        } else {
            def.placements.reserve(s.counts[i]);
            std::uint32_t key = start.key;
            for (std::uint32_t k = start.first; k < start.first + s.counts[i]; ++k) {
                def.placements.push_back(placement(k, key));
                key += t_.placements.keyCounts[k];
            }
        }
        return def;
    }

private:
    struct SymbolStart {
        std::uint32_t label;
        std::uint32_t first;  // its first layer (a shape) or placement (a clip)
        std::uint32_t key;    // a clip's first placement's first key
    };
    struct LayerStart {
        std::uint32_t verb, point;
        std::int32_t x, y;  // the point stored before its first, in 1/16 units
    };

    // A layer's own path, or an earlier layer's moved so that it starts at the
    // one point stored for this layer.
    rt::Path path(std::uint32_t i) const {
        const LayerStart& at = layers_[i];
        PointReader points(t_.points, at.point, at.x, at.y);
        // The earlier layer's path is built afresh and that copy is moved. If it starts at (10, 5)
        // and the point stored here is (12, 5), every point shifts by (2, 0). The earlier path
        // must have at least one point, or front() has nothing to return.
        if (const std::uint16_t repeats = t_.layers.repeats[i]) {
            rt::Path p = path(repeats - 1u);
            const rt::Point start = points.next();
            const double dx = start.x - p.points.front().x, dy = start.y - p.points.front().y;
            for (rt::Point& q : p.points) q = {q.x + dx, q.y + dy};
            return p;
        }
        rt::Path p;
        const std::uint16_t verbs = t_.layers.verbCounts[i];
        p.verbs.reserve(verbs);
        for (std::uint32_t v = at.verb; v < at.verb + verbs; ++v) {
            auto verb = rt::PathVerb(t_.verbs[v]);
            p.verbs.push_back(verb);
            for (int k = pointsOf(verb); k > 0; --k) p.points.push_back(points.next());
        }
        return p;
    }

    rt::ShapeLayer layer(std::uint32_t i) const {
        const Layers& l = t_.layers;
        rt::ShapeLayer layer;
        layer.path = path(i);
        layer.filled = l.flags[i] & kFilled;
        layer.stroked = l.flags[i] & kStroked;
        layer.fillRule = (l.flags[i] & kEvenOdd) ? rt::FillRule::EvenOdd : rt::FillRule::NonZero;
        if (layer.filled) layer.fill = paint(l.flags[i] & kFillGradient, l.fills[i]);
        if (layer.stroked) layer.stroke = paint(l.flags[i] & kStrokeGradient, l.strokes[i]);
        layer.strokeStyle.width = l.strokeWidths[i];
        layer.strokeStyle.miterLimit = l.miterLimits[i];
        // One byte holds both: 0x21 is join 1 in the low four bits and cap 2 above them.
        layer.strokeStyle.join = rt::LineJoin(l.strokeStyles[i] & 15);
        layer.strokeStyle.cap = rt::LineCap(l.strokeStyles[i] >> 4);
        layer.opacity = l.opacities[i];
        return layer;
    }

    // Layers that share a gradient share one object, made when first used.
    rt::Paint paint(bool gradient, std::uint32_t value) const {
        if (!gradient) return rt::Paint::solid(value);
        // Fills a mutable cache from a const method, so build() does change state that later calls
        // share. value must be a valid gradient index here.
        if (!gradients_[value]) gradients_[value] = this->gradient(value);
        return rt::Paint::linear(gradients_[value]);
    }

    std::shared_ptr<const rt::Gradient> gradient(std::uint32_t i) const {
        const Gradients& g = t_.gradients;
        // Numbers lie field by field: with 10 gradients, kR (4) of gradient 3 is numbers[43].
        auto n = [&](GradientField f) { return double(g.numbers[g.count * f + i]); };
        auto out = std::make_shared<rt::Gradient>();
        out->kind = rt::GradientKind(g.kinds[i]);
        out->x1 = n(kX1);
        out->y1 = n(kY1);
        out->x2 = n(kX2);
        out->y2 = n(kY2);
        out->r = n(kR);
        out->transform = {n(kA), n(kB), n(kC), n(kD), n(kTx), n(kTy)};
        for (std::uint32_t k = firstStops_[i]; k < firstStops_[i] + g.stopCounts[i]; ++k)
            out->stops.push_back({t_.stops.offsets[k], t_.stops.colors[k]});
        return out;
    }

    rt::Placement placement(std::uint32_t i, std::uint32_t firstKey) const {
        const Placements& p = t_.placements;
        const Keys& k = t_.keys;
        rt::Placement out;
        out.instanceName = p.instanceNames[i];
        out.symbol = p.symbols[i];
        out.from = p.from[i];
        out.to = p.to[i];
        out.keys.reserve(p.keyCounts[i]);
        for (std::uint32_t key = firstKey; key < firstKey + p.keyCounts[i]; ++key) {
            // Laid out like the gradient numbers: with 50 keys, kKeyAlpha (5) of key 2 is
            // numbers[252].
            auto number = [&](KeyField f) { return k.numbers[k.count * f + key]; };
            rt::Keyframe kf;
            kf.frame = k.frames[key];
            kf.x = number(kKeyX);
            kf.y = number(kKeyY);
            kf.scaleX = number(kKeyScaleX);
            kf.scaleY = number(kKeyScaleY);
            kf.rotation = number(kKeyRotation);
            kf.alpha = number(kKeyAlpha);
            kf.visible = k.flags[key] & kVisible;
            kf.tweened = k.flags[key] & kTweened;
            kf.ease = rt::Ease(k.eases[key]);
            out.keys.push_back(kf);
        }
        return out;
    }

    // A copy of the pointers and counts, not of the data they lead to.
    Tables t_;
    std::shared_ptr<const void> storage_;  // what t_ points into, when it is not constant data
    std::vector<SymbolStart> symbols_;
    std::vector<LayerStart> layers_;
    std::vector<std::uint32_t> firstStops_;
    mutable std::vector<std::shared_ptr<const rt::Gradient>> gradients_;
    std::vector<std::uint32_t> byName_;  // symbol indices in name order
};

}  // namespace

void load(rt::SymbolLibrary& library, const Tables& t, std::shared_ptr<const void> storage) {
    // Row starts are worked out during this call but symbols are decoded later, so the tables'
    // data must stay valid as long as the source does.
    library.addSource(std::make_shared<TableSource>(t, std::move(storage)));
}

}  // namespace art::tables
