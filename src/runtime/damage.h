// What a frame has to draw again. Display objects tell the stage's tracker
// before their drawing or place changes; when the host asks, the tracker
// turns that into a few stage-space boxes (each changed object's old and new
// bounds), so the host redraws only there and nothing at all when nothing
// that shows has changed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "canvas.h"
#include "geometry.h"

namespace rt {

class DisplayObject;

// A few rectangles, or the whole target. Overlapping and nearby rectangles
// are merged so the host never draws a pixel twice for nothing and the
// list stays short.
class DamageRegion {
public:
    static constexpr std::size_t kMaxRects = 8;

    void add(const Rect& r);
    void addAll() {
        all_ = true;
        rects_.clear();
    }
    bool all() const { return all_; }
    bool empty() const { return !all_ && rects_.empty(); }
    // The rectangles; empty when all() (the host knows its own size).
    const std::vector<Rect>& rects() const { return rects_; }
    bool intersects(const Rect& r) const;
    // Whether one rectangle of the region holds all of `r`.
    bool covers(const Rect& r) const;
    // The smallest rectangle around the region; `whole` when all().
    Rect bounds(const Rect& whole) const;
    // Sum of the rectangles' areas; the whole's when all().
    double area(const Rect& whole) const;

    // The region in device pixels: scaled, grown by `pad` pixels on every side
    // (antialiasing and filtered images reach a pixel past their geometry),
    // rounded out to whole pixels and clipped to a width x height target.
    DamageRegion toDevice(double scaleX, double scaleY, int width, int height, double pad = 2) const;

private:
    void mergeClosestPair();

    bool all_ = false;
    std::vector<Rect> rects_;
};

class DamageTracker {
public:
    DamageTracker();
    ~DamageTracker();

    // Call before `o`'s drawing, transform or visibility changes, before it is
    // removed from the tree and after it is added: its bounds as they are now
    // are what was last drawn of it. Only the first call per object and frame counts.
    void note(DisplayObject& o);
    // The next region is the whole stage (a resize, a new canvas).
    void invalidateAll() { all_ = true; }
    bool invalidatedAll() const { return all_; }

    // What changed since the last call, within `stageRect`; `measure` lays
    // text out so text running past its box is included.
    DamageRegion take(const Rect& stageRect, Canvas* measure);

    // Objects noted since the last take (tests and benchmarks).
    std::size_t pendingObjects() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<DisplayObject> object;
        Rect before;
    };
    std::vector<Entry> entries_;
    std::uint64_t epoch_;
    bool all_ = true;  // nothing has been drawn yet
};

// Where `o`'s subtree shows on the stage, with its own and its ancestors'
// glows; empty when it is not on the stage or something hides it (itself or
// an ancestor invisible, at alpha 0, or part of a mask).
Rect shownBounds(const DisplayObject& o, Canvas* measure);

// How far a glow reaches past the drawing it surrounds, in stage units.
double glowReach(const GlowFilter& g);

}  // namespace rt
