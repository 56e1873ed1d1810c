/*
 * Plays the timeline of a symbol: a playhead moves over frames, each placement gives the clip a
 * child for a span of them, and a frame may carry a script. Jumps and advancePlayhead meet in
 * moveTo, which updates the children through settleChildren and queues the script with the stage,
 * to be run by runFrameAction. Off the stage the script is only marked as pending and is queued on
 * attachment.
 */
#include "clip.h"

#include <algorithm>
#include <stdexcept>

#include "function.h"
#include "stage.h"

namespace rt {

// A clip without a symbol counts as one frame, and this is the slot for its script.
Clip::Clip() : DisplayObject(ObjectKind::Clip) { scripts_.resize(1); }

Clip::~Clip() = default;

// Empties the script slots and sizes them for the new symbol, so frame scripts must be added after
// this call.
void Clip::attachSymbol(const SymbolDef* def, const SymbolLibrary* library) {
    def_ = def;
    library_ = library;
    scripts_.assign(size_t(totalFrames()), {});
    placed_.assign(def_ ? def_->placements.size() : 0, {});
    frame_ = 1;
    // Frame 0 stands for no frame at all, so the placements that cover frame 1 count as entering
    // and get their children.
    settleChildren(0, 1);
    frameActionPending_ = true;
}

int Clip::totalFrames() const { return def_ ? std::max(1, def_->frameCount) : 1; }

// The nearest label at or before the playhead: with labels on frames 1 and 10, frame 7 reports the
// one on 1. Of several on the same frame, the first met wins.
std::string Clip::currentLabel() const {
    if (!def_) return {};
    int best = 0;
    std::string label;
    for (const auto& [name, f] : def_->labels) {
        if (f <= frame_ && f > best) {
            best = f;
            label = name;
        }
    }
    return label;
}

std::string Clip::labelAt(int frame) const {
    if (!def_) return {};
    for (const auto& [name, f] : def_->labels)
        if (f == frame) return name;
    return {};
}

bool Clip::hasLabel(const std::string& label) const { return def_ && def_->labelFrame(label) > 0; }

// Throws for an unknown label. The label forms of gotoAndStop and gotoAndPlay look it up first, so
// a failure leaves the clip as it was.
int Clip::frameOf(const std::string& label) const {
    int f = def_ ? def_->labelFrame(label) : 0;
    if (f <= 0) {
        std::string where = def_ ? def_->name : std::string("<no symbol>");
        throw std::runtime_error("unknown label \"" + label + "\" in clip \"" + name() + "\" (" + where + ")");
    }
    return f;
}

void Clip::play() { playing_ = true; }
void Clip::stop() { playing_ = false; }

void Clip::gotoAndStop(int frame) {
    // Set ahead of the move, and so in force even when the clip is already on that frame and
    // moveTo does nothing.
    playing_ = false;
    moveTo(frame);
}
void Clip::gotoAndStop(const std::string& label) { gotoAndStop(frameOf(label)); }
void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    moveTo(frame);
}
void Clip::gotoAndPlay(const std::string& label) { gotoAndPlay(frameOf(label)); }
// Stops at the last frame, where advancePlayhead would wrap round to the first.
void Clip::nextFrame() { gotoAndStop(std::min(frame_ + 1, totalFrames())); }
void Clip::prevFrame() { gotoAndStop(std::max(frame_ - 1, 1)); }

void Clip::addFrameScript(int frame, rt::Function<void()> action) {
    if (frame < 1 || frame > totalFrames())
        throw std::out_of_range("frame " + std::to_string(frame) + " outside clip \"" + name() + "\"");
    // Frames count from 1, slots from 0. An empty action clears the frame's script.
    scripts_[size_t(frame - 1)] = std::move(action);
}

void Clip::addFrameScript(const std::string& label, rt::Function<void()> action) {
    addFrameScript(frameOf(label), std::move(action));
}

bool Clip::hasFrameScript(int frame) const {
    return frame >= 1 && frame <= int(scripts_.size()) && bool(scripts_[size_t(frame - 1)]);
}

Clip* Clip::clip(const std::string& instanceName) const {
    DisplayObject* c = childByName(instanceName);
    return c && c->kind() == ObjectKind::Clip ? static_cast<Clip*>(c) : nullptr;
}

void Clip::advancePlayhead() {
    if (!playing_) return;
    int total = totalFrames();
    if (total <= 1) return;
    moveTo(frame_ == total ? 1 : frame_ + 1);
}

void Clip::runFrameAction(int frame) {
    // The clip may have moved on since the action was queued; then the script of the frame it left
    // is skipped.
    if (frame != frame_ || !hasFrameScript(frame)) return;
    // Copy: the action may replace its own script.
    rt::Function<void()> action = scripts_[size_t(frame - 1)];
    action();
}

void Clip::onAttachedToStage() {
    if (frameActionPending_) queueFrameAction();
}

// A jump settles the new set of children first and only then runs actions,
// so that no action sees a half-built frame.
void Clip::moveTo(int frame) {
    // Out-of-range frames go to the nearest end: 99 in a clip of 10 frames means 10.
    frame = std::clamp(frame, 1, totalFrames());
    if (frame == frame_) return;  // staying on a frame does not enter it again
    Stage* s = stage();
    if (s) {
        Stage::ActionBatch batch(*s);
        int old = frame_;
        // Changed before queueing, because queueFrameAction passes on the current frame.
        frame_ = frame;
        // The clip's own action is queued before those of the children it
        // creates: a view's set-up runs first, then what its content restores.
        queueFrameAction();
        settleChildren(old, frame);
    } else {
        int old = frame_;
        frame_ = frame;
        settleChildren(old, frame);
        frameActionPending_ = true;
    }
    // A clip draws nothing itself: a new frame shows only through the children
    // it adds, removes or moves, and each of those tells the stage itself. A
    // frame that looks like the last one costs no redraw.
}

void Clip::queueFrameAction() {
    Stage* s = stage();
    if (!s) {
        // Only the fact is noted, not the frame: after several moves off the stage, just the
        // script of the frame then current is queued.
        frameActionPending_ = true;
        return;
    }
    frameActionPending_ = false;
    s->queueFrameAction(this, frame_);
}

void Clip::settleChildren(int fromFrame, int toFrame) {
    if (!def_ || !library_) return;
    const auto& placements = def_->placements;
    // Both ends belong to the span.
    auto inSpan = [](const Placement& p, int f) { return f >= p.from && f <= p.to; };
    // The child of placement i, if it is still this clip's. A script may have removed it or given
    // it another parent, and then the timeline leaves it alone.
    auto current = [&](size_t i) -> DisplayObjectPtr {
        DisplayObjectPtr c = placed_[i].lock();
        if (c && c->parent() == this && c->placementIndex_ == int(i)) return c;
        return nullptr;
    };
    // Leave spans first, so entering children find their depth among the ones that stay.
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        if (inSpan(p, fromFrame) && !inSpan(p, toFrame)) {
            if (DisplayObjectPtr c = current(i)) removeChild(c.get());
            placed_[i].reset();
        }
    }
    for (size_t i = 0; i < placements.size(); ++i) {
        const Placement& p = placements[i];
        if (!inSpan(p, toFrame)) continue;
        // A placement that stays is never created anew, so a child that a script removed is absent
        // until its span is entered again.
        if (inSpan(p, fromFrame)) {
            DisplayObjectPtr c = current(i);
            // A single key has nothing to animate, and a child that a script moved keeps the
            // script's values.
            if (c && p.keys.size() > 1 && !c->scriptMoved_) applyMotion(*c, p, toFrame);
            continue;
        }
        DisplayObjectPtr child = library_->create(p.symbol);
        child->setName(p.instanceName);
        applyMotion(*child, p, toFrame);
        // Placement order is depth order: the child goes right above the last one with a lower
        // index. Children without an index are passed over, so between placements 0 and 2 a new 1
        // gets position 1.
        int pos = 0;
        for (int k = 0; k < numChildren(); ++k) {
            int pi = childAt(k)->placementIndex_;
            if (pi < 0) continue;
            if (pi < int(i)) pos = k + 1;
            else break;
        }
        child->placementIndex_ = int(i);
        placed_[i] = child;
        addChildAt(child, pos);
    }
}

// Sets the child as the last key at or before the frame says, or the first key if all come later.
// The keys must be in ascending order of frame.
void Clip::applyMotion(DisplayObject& child, const Placement& p, int frame) const {
    if (p.keys.empty()) return;
    size_t k = 0;
    while (k + 1 < p.keys.size() && p.keys[k + 1].frame <= frame) ++k;
    const Keyframe& a = p.keys[k];
    double x = a.x, y = a.y, sx = a.scaleX, sy = a.scaleY, rot = a.rotation, al = a.alpha;
    if (k + 1 < p.keys.size() && a.tweened && frame > a.frame) {
        const Keyframe& b = p.keys[k + 1];
        // With keys on frames 1 and 11, frame 6 is at 0.5 before easing; unchanged by the ease,
        // that puts x halfway between them.
        double t = applyEase(a.ease, double(frame - a.frame) / double(b.frame - a.frame));
        auto lerp = [t](double u, double v) { return u + (v - u) * t; };
        x = lerp(a.x, b.x);
        y = lerp(a.y, b.y);
        sx = lerp(a.scaleX, b.scaleX);
        sy = lerp(a.scaleY, b.scaleY);
        rot = lerp(a.rotation, b.rotation);
        al = lerp(a.alpha, b.alpha);
    }
    // Raised just for these setters, to mark the changes as the timeline's own and not a script's.
    child.timelineApplying_ = true;
    child.setPosition(x, y);
    child.setScaleX(sx);
    child.setScaleY(sy);
    child.setRotation(rot);
    child.setAlpha(al);
    // Not blended: visibility holds from one key until the next.
    child.setVisible(a.visible);
    child.timelineApplying_ = false;
}

}  // namespace rt
