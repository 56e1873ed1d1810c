#include "symbol_tables.h"

#include <memory>
#include <vector>

namespace art::tables {

namespace {

int pointsOf(rt::PathVerb v) {
    return v == rt::PathVerb::Cubic ? 3 : v == rt::PathVerb::Quad ? 2 : v == rt::PathVerb::Close ? 0 : 1;
}

// Reads the point stream in order, undoing the delta and zigzag coding.
class PointReader {
public:
    explicit PointReader(const Points& p) : p_(p) {}

    rt::Point next() {
        x_ += unzigzag(0);
        y_ += unzigzag(1);
        ++i_;
        return {double(x_) / kPointsPerUnit, double(y_) / kPointsPerUnit};
    }

private:
    std::int32_t unzigzag(std::size_t plane) const {
        std::uint32_t z = p_.bytes[p_.count * plane + i_] | std::uint32_t(p_.bytes[p_.count * (plane + 2) + i_]) << 8;
        return std::int32_t(z >> 1) ^ -std::int32_t(z & 1);
    }

    const Points& p_;
    std::size_t i_ = 0;
    std::int32_t x_ = 0, y_ = 0;
};

// Walks every table in the order the importer wrote it, keeping each row's start.
class Loader {
public:
    explicit Loader(const Tables& t) : t_(t), points_(t.points) {
        gradients_.reserve(t.gradients.count);
        std::uint32_t stop = 0;
        for (std::size_t i = 0; i < t.gradients.count; ++i) {
            gradients_.push_back(gradient(i, stop));
            stop += t.gradients.stopCounts[i];
        }
    }

    void defineAll(rt::SymbolLibrary& library) {
        const Symbols& s = t_.symbols;
        for (std::size_t i = 0; i < s.count; ++i) {
            rt::SymbolDef def;
            def.name = s.names[i];
            def.kind = rt::SymbolKind(s.kinds[i]);
            def.frameCount = s.frameCounts[i];
            for (std::uint16_t k = 0; k < s.labelCounts[i]; ++k, ++label_)
                def.labels.emplace_back(t_.labels.names[label_], t_.labels.frames[label_]);
            if (def.kind == rt::SymbolKind::Shape) {
                def.shape = shape(s.counts[i]);
            } else {
                def.placements.reserve(s.counts[i]);
                for (std::uint16_t k = 0; k < s.counts[i]; ++k) def.placements.push_back(placement());
            }
            library.define(std::move(def));
        }
    }

private:
    std::shared_ptr<const rt::Gradient> gradient(std::size_t i, std::uint32_t firstStop) const {
        const Gradients& g = t_.gradients;
        auto n = [&](GradientField f) { return double(g.numbers[g.count * f + i]); };
        auto out = std::make_shared<rt::Gradient>();
        out->kind = rt::GradientKind(g.kinds[i]);
        out->x1 = n(kX1);
        out->y1 = n(kY1);
        out->x2 = n(kX2);
        out->y2 = n(kY2);
        out->r = n(kR);
        out->transform = {n(kA), n(kB), n(kC), n(kD), n(kTx), n(kTy)};
        for (std::uint32_t k = firstStop; k < firstStop + g.stopCounts[i]; ++k)
            out->stops.push_back({t_.stops.offsets[k], t_.stops.colors[k]});
        return out;
    }

    rt::Paint paint(bool gradient, std::uint32_t value) const {
        return gradient ? rt::Paint::linear(gradients_[value]) : rt::Paint::solid(value);
    }

    rt::Path ownPath(std::uint16_t verbCount) {
        rt::Path p;
        p.verbs.reserve(verbCount);
        for (std::uint16_t i = 0; i < verbCount; ++i) {
            auto v = rt::PathVerb(t_.verbs[verb_++]);
            p.verbs.push_back(v);
            for (int k = pointsOf(v); k > 0; --k) p.points.push_back(points_.next());
        }
        return p;
    }

    // An earlier layer's path, moved so that it starts at the one point stored for this layer.
    rt::Path repeatedPath(const rt::Path& earlier) {
        rt::Path p = earlier;
        rt::Point start = points_.next();
        double dx = start.x - earlier.points.front().x, dy = start.y - earlier.points.front().y;
        for (rt::Point& q : p.points) q = {q.x + dx, q.y + dy};
        return p;
    }

    std::shared_ptr<rt::ShapeData> shape(std::uint16_t count) {
        const Layers& l = t_.layers;
        auto shape = std::make_shared<rt::ShapeData>();
        // Reserved, so the paths stay where they are for later layers that repeat them.
        shape->layers.reserve(count);
        for (std::uint16_t k = 0; k < count; ++k, ++layer_) {
            const std::size_t i = layer_;
            rt::ShapeLayer layer;
            layer.path = l.repeats[i] ? repeatedPath(*paths_[l.repeats[i] - 1u]) : ownPath(l.verbCounts[i]);
            layer.filled = l.flags[i] & kFilled;
            layer.stroked = l.flags[i] & kStroked;
            layer.fillRule = (l.flags[i] & kEvenOdd) ? rt::FillRule::EvenOdd : rt::FillRule::NonZero;
            if (layer.filled) layer.fill = paint(l.flags[i] & kFillGradient, l.fills[i]);
            if (layer.stroked) layer.stroke = paint(l.flags[i] & kStrokeGradient, l.strokes[i]);
            layer.strokeStyle.width = l.strokeWidths[i];
            layer.strokeStyle.miterLimit = l.miterLimits[i];
            layer.strokeStyle.join = rt::LineJoin(l.strokeStyles[i] & 15);
            layer.strokeStyle.cap = rt::LineCap(l.strokeStyles[i] >> 4);
            layer.opacity = l.opacities[i];
            shape->layers.push_back(std::move(layer));
            paths_.push_back(&shape->layers.back().path);
        }
        shapes_.push_back(shape);
        return shape;
    }

    rt::Placement placement() {
        const Placements& p = t_.placements;
        const Keys& k = t_.keys;
        const std::size_t i = placement_++;
        rt::Placement out;
        out.instanceName = p.instanceNames[i];
        out.symbol = p.symbols[i];
        out.from = p.from[i];
        out.to = p.to[i];
        out.keys.reserve(p.keyCounts[i]);
        for (std::uint16_t n = 0; n < p.keyCounts[i]; ++n, ++key_) {
            auto number = [&](KeyField f) { return k.numbers[k.count * f + key_]; };
            rt::Keyframe kf;
            kf.frame = k.frames[key_];
            kf.x = number(kKeyX);
            kf.y = number(kKeyY);
            kf.scaleX = number(kKeyScaleX);
            kf.scaleY = number(kKeyScaleY);
            kf.rotation = number(kKeyRotation);
            kf.alpha = number(kKeyAlpha);
            kf.visible = k.flags[key_] & kVisible;
            kf.tweened = k.flags[key_] & kTweened;
            kf.ease = rt::Ease(k.eases[key_]);
            out.keys.push_back(kf);
        }
        return out;
    }

    const Tables& t_;
    PointReader points_;
    // Layers that share a gradient share one object.
    std::vector<std::shared_ptr<const rt::Gradient>> gradients_;
    // Every layer's path so far, for the layers that repeat one.
    std::vector<const rt::Path*> paths_;
    std::vector<std::shared_ptr<const rt::ShapeData>> shapes_;  // keeps those paths alive
    std::size_t verb_ = 0, layer_ = 0, placement_ = 0, key_ = 0, label_ = 0;
};

}  // namespace

void load(rt::SymbolLibrary& library, const Tables& t) { Loader(t).defineAll(library); }

}  // namespace art::tables
