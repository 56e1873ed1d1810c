#include "symbol_tables.h"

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

}  // namespace

void load(rt::SymbolLibrary& library, const Tables& t) {
    // Layers that share a gradient share one object.
    std::vector<std::shared_ptr<const rt::Gradient>> gradients;
    gradients.reserve(t.gradientCount);
    for (std::size_t i = 0; i < t.gradientCount; ++i) gradients.push_back(gradientOf(t, i));
    auto paint = [&](bool gradient, std::uint32_t value) {
        return gradient ? rt::Paint::linear(gradients[value]) : rt::Paint::solid(value);
    };

    for (std::size_t si = 0; si < t.symbolCount; ++si) {
        const Symbol& s = t.symbols[si];
        rt::SymbolDef def;
        def.name = s.name;
        def.kind = rt::SymbolKind(s.kind);
        def.frameCount = s.frameCount;
        for (std::uint32_t i = 0; i < s.labelCount; ++i) {
            const Label& l = t.labels[s.firstLabel + i];
            def.labels.emplace_back(l.name, l.frame);
        }
        if (def.kind == rt::SymbolKind::Shape) {
            auto shape = std::make_shared<rt::ShapeData>();
            shape->layers.reserve(s.count);
            for (std::uint32_t i = 0; i < s.count; ++i) {
                const Layer& l = t.layers[s.first + i];
                rt::ShapeLayer layer;
                layer.path = pathOf(t, l);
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
                const Placement& p = t.placements[s.first + i];
                rt::Placement out;
                out.instanceName = p.instanceName;
                out.symbol = p.symbol;
                out.from = p.from;
                out.to = p.to;
                for (std::uint32_t k = 0; k < p.keyCount; ++k) {
                    const Key& key = t.keys[p.firstKey + k];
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
        library.define(std::move(def));
    }
}

}  // namespace art::tables
