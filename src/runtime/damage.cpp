#include "damage.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "display_object.h"

namespace rt {

namespace {

// Merging two boxes is worth it while their union costs at most this much
// more than drawing both (stage pixels): fewer, larger clips are cheaper
// than many small ones.
constexpr double kMergeSlack = 1024;
// A frame that changes more objects than this is drawn whole.
constexpr std::size_t kMaxEntries = 4096;

bool finite(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

double areaOf(const Rect& r) { return r.isEmpty() ? 0 : r.width * r.height; }

bool holds(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// What the union of two boxes costs beyond drawing each of them once.
double mergeCost(const Rect& a, const Rect& b) {
    double overlap = areaOf(a.intersection(b));
    return areaOf(a.united(b)) - (areaOf(a) + areaOf(b) - overlap);
}

Rect grown(const Rect& r, double by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// Epochs are unique across stages, so an object moved to another stage is
// never taken as noted there already.
std::uint64_t nextEpoch() {
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}

}  // namespace

double glowReach(const GlowFilter& g) {
    // The hosts' blurs spread at most about twice the blur amount per pass.
    return 2 * std::max(std::fabs(g.blurX), std::fabs(g.blurY)) * std::max(1, g.quality);
}

// --- DamageRegion ------------------------------------------------------------

void DamageRegion::add(const Rect& r) {
    if (all_ || r.isEmpty()) return;
    if (!finite(r)) {
        addAll();
        return;
    }
    Rect box = r;
    // A box that merges may now reach others: go round until none is left.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects_.size(); ++i) {
            if (holds(rects_[i], box)) return;
            if (mergeCost(rects_[i], box) <= kMergeSlack) {
                box = rects_[i].united(box);
                rects_.erase(rects_.begin() + std::ptrdiff_t(i));
                merged = true;
                break;
            }
        }
    }
    rects_.push_back(box);
    while (rects_.size() > kMaxRects) mergeClosestPair();
}

void DamageRegion::mergeClosestPair() {
    std::size_t bestI = 0, bestJ = 1;
    double best = INFINITY;
    for (std::size_t i = 0; i < rects_.size(); ++i)
        for (std::size_t j = i + 1; j < rects_.size(); ++j) {
            double cost = mergeCost(rects_[i], rects_[j]);
            if (cost < best) {
                best = cost;
                bestI = i;
                bestJ = j;
            }
        }
    Rect u = rects_[bestI].united(rects_[bestJ]);
    rects_.erase(rects_.begin() + std::ptrdiff_t(bestJ));
    rects_.erase(rects_.begin() + std::ptrdiff_t(bestI));
    // The union may swallow others; add() settles that.
    add(u);
}

bool DamageRegion::intersects(const Rect& r) const {
    if (all_) return !r.isEmpty();
    for (const Rect& q : rects_)
        if (q.intersects(r)) return true;
    return false;
}

bool DamageRegion::covers(const Rect& r) const {
    if (all_) return true;
    for (const Rect& q : rects_)
        if (holds(q, r)) return true;
    return false;
}

Rect DamageRegion::bounds(const Rect& whole) const {
    if (all_) return whole;
    Rect out;
    for (const Rect& q : rects_) out = out.united(q);
    return out;
}

double DamageRegion::area(const Rect& whole) const {
    if (all_) return areaOf(whole);
    double sum = 0;
    for (const Rect& q : rects_) sum += areaOf(q);
    return sum;
}

DamageRegion DamageRegion::toDevice(double scaleX, double scaleY, int width, int height, double pad) const {
    DamageRegion out;
    if (all_) {
        out.addAll();
        return out;
    }
    const Rect target{0, 0, double(width), double(height)};
    for (const Rect& q : rects_) {
        double x0 = std::floor(q.x * scaleX - pad), y0 = std::floor(q.y * scaleY - pad);
        double x1 = std::ceil(q.right() * scaleX + pad), y1 = std::ceil(q.bottom() * scaleY + pad);
        out.add(Rect{x0, y0, x1 - x0, y1 - y0}.intersection(target));
    }
    if (out.covers(target)) out.addAll();
    return out;
}

// --- DamageTracker -----------------------------------------------------------

DamageTracker::DamageTracker() : epoch_(nextEpoch()) {}
DamageTracker::~DamageTracker() = default;

void DamageTracker::note(DisplayObject& o) {
    if (all_ || o.damageEpoch_ == epoch_) return;
    o.damageEpoch_ = epoch_;
    if (entries_.size() >= kMaxEntries) {
        all_ = true;
        entries_.clear();
        return;
    }
    entries_.push_back({o.weak_from_this(), shownBounds(o, nullptr)});
    // What a mask shows through changes with the mask: the masked objects
    // (of the object itself or of a mask it is part of) are noted too.
    for (DisplayObject* p = &o; p; p = p->parent())
        if (p->isMask()) {
            std::vector<DisplayObject*> masked = p->maskedObjects();
            for (DisplayObject* m : masked) note(*m);
        }
}

DamageRegion DamageTracker::take(const Rect& stageRect, Canvas* measure) {
    DamageRegion region;
    if (all_) {
        region.addAll();
    } else {
        for (const Entry& e : entries_) {
            region.add(e.before);
            if (auto o = e.object.lock()) region.add(shownBounds(*o, measure));
        }
        // Nothing outside the stage is ever seen.
        if (!region.all()) {
            DamageRegion clipped;
            for (const Rect& r : region.rects()) clipped.add(r.intersection(stageRect));
            region = clipped;
        }
    }
    entries_.clear();
    epoch_ = nextEpoch();
    all_ = false;
    return region;
}

Rect shownBounds(const DisplayObject& o, Canvas* measure) {
    if (!o.onStage()) return {};
    Matrix toStage;
    double outerReach = 0;
    for (const DisplayObject* p = &o; p; p = p->parent()) {
        if (!p->visible() || p->alpha() <= 0 || p->isMask()) return {};
        if (p != &o && p->glow()) outerReach += glowReach(*p->glow());
        toStage = p->matrix() * toStage;
    }
    const DisplayObject::DrawnBounds& b = o.drawnBounds(measure);
    if (b.local.isEmpty()) return {};
    return grown(toStage.mapRect(b.local), b.glowReach + outerReach);
}

}  // namespace rt
