#include "symbol_tables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace art::tables {

namespace {

rt::Path pathOf(const Tables& t, const Layer& l) {
    rt::Path p;
    p.verbs.reserve(l.verbCount);
    const float* pt = t.points + 2 * size_t(l.firstPoint);
    for (std::uint32_t i = 0; i < l.verbCount; ++i) {
        auto v = rt::PathVerb(t.verbs[l.firstVerb + i]);
        int n = v == rt::PathVerb::Cubic ? 3 : v == rt::PathVerb::Quad ? 2 : v == rt::PathVerb::Close ? 0 : 1;
        p.verbs.push_back(v);
        for (int k = 0; k < n; ++k, pt += 2) p.points.push_back({pt[0], pt[1]});
    }
    return p;
}

std::shared_ptr<const rt::Gradient> gradientOf(const Tables& t, std::size_t index) {
    const Gradient& g = t.gradients[index];
    auto out = std::make_shared<rt::Gradient>();
    out->kind = rt::GradientKind(g.kind);
    out->x1 = g.x1;
    out->y1 = g.y1;
    out->x2 = g.x2;
    out->y2 = g.y2;
    out->r = g.r;
    out->transform = {g.a, g.b, g.c, g.d, g.tx, g.ty};
    for (std::uint32_t i = 0; i < g.stopCount; ++i) {
        const Stop& s = t.stops[g.firstStop + i];
        out->stops.push_back({s.offset, s.color});
    }
    return out;
}

// The tables as a source of the library's symbols: each is built on first
// use; names are looked up in a sorted index of the table's names.
class TableSource : public rt::SymbolSource {
public:
    explicit TableSource(const Tables& t) : t_(t), gradients_(t.gradientCount), byName_(t.symbolCount) {
        for (std::size_t i = 0; i < t.symbolCount; ++i) byName_[i] = std::uint32_t(i);
        std::sort(byName_.begin(), byName_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::strcmp(t.symbols[a].name, t.symbols[b].name) < 0;
        });
    }

    std::size_t size() const override { return t_.symbolCount; }
    const char* nameAt(std::size_t i) const override { return t_.symbols[i].name; }
    rt::SymbolKind kindAt(std::size_t i) const override { return rt::SymbolKind(t_.symbols[i].kind); }

    std::size_t indexOf(const std::string& name) const override {
        auto it = std::lower_bound(byName_.begin(), byName_.end(), name.c_str(), [&](std::uint32_t i, const char* n) {
            return std::strcmp(t_.symbols[i].name, n) < 0;
        });
        return it != byName_.end() && name == t_.symbols[*it].name ? *it : size();
    }

    rt::SymbolDef build(std::size_t si) const override {
        const Symbol& s = t_.symbols[si];
        rt::SymbolDef def;
        def.name = s.name;
        def.kind = rt::SymbolKind(s.kind);
        def.frameCount = s.frameCount;
        for (std::uint32_t i = 0; i < s.labelCount; ++i) {
            const Label& l = t_.labels[s.firstLabel + i];
            def.labels.emplace_back(l.name, l.frame);
        }
        if (def.kind == rt::SymbolKind::Shape) {
            auto shape = std::make_shared<rt::ShapeData>();
            shape->layers.reserve(s.count);
            for (std::uint32_t i = 0; i < s.count; ++i) {
                const Layer& l = t_.layers[s.first + i];
                rt::ShapeLayer layer;
                layer.path = pathOf(t_, l);
                layer.filled = l.flags & kFilled;
                layer.stroked = l.flags & kStroked;
                layer.fillRule = (l.flags & kEvenOdd) ? rt::FillRule::EvenOdd : rt::FillRule::NonZero;
                if (layer.filled) layer.fill = paint(l.flags & kFillGradient, l.fill);
                if (layer.stroked) layer.stroke = paint(l.flags & kStrokeGradient, l.stroke);
                layer.strokeStyle.width = l.strokeWidth;
                layer.strokeStyle.miterLimit = l.miterLimit;
                layer.strokeStyle.join = rt::LineJoin(l.join);
                layer.strokeStyle.cap = rt::LineCap(l.cap);
                layer.opacity = l.opacity;
                shape->layers.push_back(std::move(layer));
            }
            def.shape = std::move(shape);
        } else {
            def.placements.reserve(s.count);
            for (std::uint32_t i = 0; i < s.count; ++i) {
                const Placement& p = t_.placements[s.first + i];
                rt::Placement out;
                out.instanceName = p.instanceName;
                out.symbol = p.symbol;
                out.from = p.from;
                out.to = p.to;
                for (std::uint32_t k = 0; k < p.keyCount; ++k) {
                    const Key& key = t_.keys[p.firstKey + k];
                    rt::Keyframe kf;
                    kf.frame = key.frame;
                    kf.x = key.x;
                    kf.y = key.y;
                    kf.scaleX = key.scaleX;
                    kf.scaleY = key.scaleY;
                    kf.rotation = key.rotation;
                    kf.alpha = key.alpha;
                    kf.visible = key.flags & kVisible;
                    kf.tweened = key.flags & kTweened;
                    kf.ease = rt::Ease(key.ease);
                    out.keys.push_back(kf);
                }
                def.placements.push_back(std::move(out));
            }
        }
        return def;
    }

private:
    // Layers that share a gradient share one object, made when first used.
    rt::Paint paint(bool gradient, std::uint32_t value) const {
        if (!gradient) return rt::Paint::solid(value);
        if (!gradients_[value]) gradients_[value] = gradientOf(t_, value);
        return rt::Paint::linear(gradients_[value]);
    }

    Tables t_;
    mutable std::vector<std::shared_ptr<const rt::Gradient>> gradients_;
    std::vector<std::uint32_t> byName_;  // symbol indices in name order
};

}  // namespace

void load(rt::SymbolLibrary& library, const Tables& t) { library.addSource(std::make_shared<TableSource>(t)); }

}  // namespace art::tables
