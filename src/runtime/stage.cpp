/*
 * Drives a display tree through time and input. advanceUs repeatedly picks the earliest due timer
 * or frame, and a frame moves playheads, drains queued actions, steps tweens and then notifies
 * listeners. Actions queued while a batch is open or another action runs wait in one shared queue.
 * Pointer calls find their object through targetAt and turn touches into over, press, release and
 * tap events. Frame steps that run callbacks work on snapshots, because a callback may change the
 * tree or the tween list.
 */
#include "stage.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "function.h"
#include "text_field.h"

namespace rt {

// Draining runs actions that may throw, so the destructor is allowed to throw. While another
// exception unwinds the stack it leaves the queue alone, because a second exception would end the
// program; the entries stay for the next drain.
Stage::ActionBatch::~ActionBatch() noexcept(false) {
    if (--stage_.suspendActions_ == 0 && stage_.actionDepth_ == 0 && std::uncaught_exceptions() == 0)
        stage_.drainActions();
}

// frameTimeUs divides by the rate, so a zero, negative or NaN rate becomes 30.
Stage::Stage(const SymbolLibrary& library, double frameRate, std::uint64_t seed, int width, int height)
    : library_(library),
      frameRate_(frameRate > 0 ? frameRate : 30),
      root_(std::make_shared<DisplayObject>()),
      random_(seed),
      width_(width),
      height_(height) {
    root_->setName("stage");
    root_->stage_ = this;
}

Stage::~Stage() {
    timers_.clear();
    tweens_.clear();
    // Detach without running anything: the objects may outlive the stage.
    suspendActions_ = 1 << 20;
    // The count set above is far too high for batches that end during the removal to bring it to
    // zero, so none of them drains the queue.
    root_->removeAllChildren();
    // Others may still hold the root, which must not keep a pointer to a destroyed stage.
    root_->stage_ = nullptr;
}

void Stage::setDocument(DisplayObjectPtr doc) {
    if (document_) document_->removeFromParent();
    document_ = doc;
    if (doc) root_->addChild(doc);
}

// ---------------------------------------------------------------------------
// Time

std::int64_t Stage::frameTimeUs(std::uint64_t n) const {
    // Worked out from the frame number, not by adding up a rounded step, so rounding errors do not
    // pile up: at 30 frames a second the frames fall at 33333, 66667 and 100000.
    return std::int64_t(std::llround(double(n) * 1e6 / frameRate_));
}

void Stage::advanceTime(double ms) {
    // Written as a negation so that NaN is turned away too.
    if (!(ms > 0)) return;
    advanceUs(std::int64_t(std::llround(ms * 1000.0)));
}

void Stage::advanceUs(std::int64_t us) {
    if (us <= 0) return;
    framesThisAdvance_ = 0;
    std::int64_t target = nowUs_ + us;
    for (;;) {
        std::int64_t nextFrame = frameTimeUs(frames_ + 1);
        Timer* nextTimer = nullptr;
        // The search starts over on every pass because the callback just run may have added,
        // stopped or rescheduled timers. Timers due at the same time go by their sequence number.
        for (auto& t : timers_) {
            if (!t->running()) continue;
            if (!nextTimer || t->dueUs() < nextTimer->dueUs() ||
                (t->dueUs() == nextTimer->dueUs() && t->sequence() < nextTimer->sequence()))
                nextTimer = t.get();
        }
        std::int64_t next = nextFrame;
        bool timerFirst = nextTimer && nextTimer->dueUs() < nextFrame;
        if (timerFirst) next = nextTimer->dueUs();
        // Work due exactly at the target still runs in this call.
        if (next > target) break;
        // runFrame can move the clock past a timer's due time; such a late timer fires now without
        // turning the clock back.
        nowUs_ = std::max(nowUs_, next);
        if (timerFirst) {
            // The callback may unschedule its own timer, which drops the list's pointer, so this
            // one keeps it alive until fire returns.
            std::shared_ptr<Timer> keep = nextTimer->shared_from_this();
            keep->fire();
        } else {
            runDisplayFrame();
        }
    }
    nowUs_ = target;
}

void Stage::advanceFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // Each step ends at the next frame's due time and so fires the timers due on the way. Each
        // is also an advance of its own, so catchingUp stays false.
        advanceUs(frameTimeUs(frames_ + 1) - nowUs_);
    }
}

void Stage::runFrame() {
    // Jumps straight to the frame's due time without firing timers due before it; those wait for
    // the next advance.
    nowUs_ = std::max(nowUs_, frameTimeUs(frames_ + 1));
    framesThisAdvance_ = 0;
    runDisplayFrame();
}

namespace {
void collectPlaying(DisplayObject& o, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (o.kind() == ObjectKind::Clip && static_cast<Clip&>(o).isPlaying()) out.push_back(o.self());
    for (const auto& c : o.children()) collectPlaying(*c, out);
}
void collectListening(DisplayObject& o, EventType type, std::vector<std::shared_ptr<DisplayObject>>& out) {
    if (o.hasEventListener(type)) out.push_back(o.self());
    for (const auto& c : o.children()) collectListening(*c, type, out);
}
}  // namespace

void Stage::runDisplayFrame() {
    ++frames_;
    ++framesThisAdvance_;

    phase_ = FramePhase::AdvancePlayheads;
    {
        std::vector<std::shared_ptr<DisplayObject>> playing;
        collectPlaying(*root_, playing);
        // Holds back the actions that moving playheads queue, so none runs before all the
        // collected clips have had their turn.
        ++suspendActions_;
        try {
            for (auto& o : playing)
                if (o->onStage()) static_cast<Clip&>(*o).advancePlayhead();
        } catch (...) {
            // Without this an exception would leave the count raised and hold back later actions
            // for good.
            --suspendActions_;
            throw;
        }
        --suspendActions_;
    }

    phase_ = FramePhase::FrameActions;
    drainActions();

    phase_ = FramePhase::Tweens;
    stepTweens();

    phase_ = FramePhase::EnterFrame;
    dispatchEnterFrame();

    phase_ = FramePhase::Draw;
}

void Stage::queueFrameAction(Clip* clip, int frame) {
    actions_.push_back({clip->self(), frame});
    // If this is skipped, the end of the outermost batch, the drain already running or the next
    // frame picks the entry up.
    if (suspendActions_ == 0 && actionDepth_ == 0) drainActions();
}

void Stage::drainActions() {
    if (actionDepth_ > 0) return;
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(x) { ++d; }
        ~Depth() { --d; }
    };
    // The size is read again on each pass, so actions queued by a running action are run by this
    // same loop, in order, rather than nested inside it.
    while (actionHead_ < actions_.size()) {
        // Copied because the action may queue more and reallocate the vector. The head moves on
        // first, so if the action throws, the next drain resumes after it.
        QueuedAction a = actions_[actionHead_++];
        std::shared_ptr<DisplayObject> obj = a.clip.lock();
        if (!obj || !obj->onStage()) continue;  // removed since it was queued
        // Lowers the depth on an exception as well; a depth left above zero would block every
        // later drain.
        Depth depth(actionDepth_);
        static_cast<Clip&>(*obj).runFrameAction(a.frame);
    }
    actions_.clear();
    actionHead_ = 0;
}

void Stage::scheduleTimer(const std::shared_ptr<Timer>& t) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void Stage::unscheduleTimer(Timer* t) {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [t](const auto& p) { return p.get() == t; }),
                  timers_.end());
}

void Stage::addTween(std::shared_ptr<Tween> t) { tweens_.push_back({std::move(t), nowUs_}); }

int Stage::movingTweens() const {
    return int(std::count_if(tweens_.begin(), tweens_.end(), [](const TweenEntry& e) { return e.tween->moving(); }));
}

std::size_t Stage::countedTimers() const {
    return size_t(std::count_if(timers_.begin(), timers_.end(),
                                [](const auto& t) { return t->running() && t->repeatCount() > 0; }));
}

void Stage::stepTweens() {
    // Stepping may add tweens and reallocate the list, so the loop walks a copy. A tween added
    // meanwhile gets its first step in the next frame.
    std::vector<TweenEntry> snapshot = tweens_;
    for (auto& entry : snapshot) {
        if (entry.tween->finished()) continue;
        // In seconds. A tween added at 50000 and first stepped by the frame at 66667 moves by
        // 0.016667, not by a whole frame.
        double dt = double(nowUs_ - entry.lastUs) / 1e6;
        // The copy's time stamp is thrown away, so the live entry is looked up and stamped, before
        // the step runs any callback.
        for (auto& live : tweens_)
            if (live.tween == entry.tween) live.lastUs = nowUs_;
        entry.tween->step(dt);
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& e) { return e.tween->finished(); }),
                  tweens_.end());
}

void Stage::dispatchEnterFrame() {
    std::vector<std::shared_ptr<DisplayObject>> listening;
    collectListening(*root_, EventType::EnterFrame, listening);
    for (auto& o : listening) {
        // An earlier listener in this pass may have taken this object off the stage.
        if (!o->onStage()) continue;
        Event e;
        e.type = EventType::EnterFrame;
        o->dispatch(e, false);
    }
}

// ---------------------------------------------------------------------------
// Input

namespace {

// A hit without a target means that something solid was found but nothing there takes input. It
// still ends the search among lower siblings, and an ancestor may claim it.
struct HitResult {
    bool hit = false;
    DisplayObject* target = nullptr;
};

bool takesInput(const DisplayObject& o) { return o.interactive() && o.mouseEnabled(); }

// p stays in stage coordinates while m maps the object's own coordinates to the stage, so m is
// inverted only to test the object itself.
HitResult findTarget(DisplayObject& o, const Matrix& m, Point p) {
    if (!o.visible() || o.isMask()) return {};
    // An interactive object that takes no input for itself nor its children
    // lets the pointer through to what lies below it.
    if (o.interactive() && !o.mouseEnabled() && !o.mouseChildren()) return {};
    if (o.mask() && !o.mask()->hitTestPoint(p)) return {};
    const auto& kids = o.children();
    // Children are drawn first to last, so the last one lies on top and is asked first.
    for (size_t i = kids.size(); i-- > 0;) {
        DisplayObject& c = *kids[i];
        HitResult r = findTarget(c, m * c.matrix(), p);
        if (!r.hit) continue;
        // With mouseChildren off, a hit on any child counts as one on this object, even where the
        // child would take input.
        if (!o.mouseChildren()) return {true, takesInput(o) ? &o : nullptr};
        if (r.target) return r;
        return {true, takesInput(o) ? &o : nullptr};
    }
    if (o.hitSelf(m.inverted().apply(p))) return {true, takesInput(o) ? &o : nullptr};
    return {};
}

}  // namespace

DisplayObject* Stage::targetAt(Point p) const {
    HitResult r = findTarget(*root_, root_->matrix(), p);
    // The root is reported as nothing; the press and release code falls back to it by itself.
    if (r.target == root_.get()) return nullptr;
    return r.target;
}

void Stage::updateOver(Point p) {
    DisplayObject* now = targetAt(p);
    DisplayObjectPtr prev = over_.lock();
    if (prev.get() == now) return;
    // Stored before the events go out, so a handler that causes another update compares with the
    // new object.
    over_ = now ? now->self() : std::weak_ptr<DisplayObject>();
    if (prev && prev->onStage()) {
        Event e;
        e.type = EventType::Out;
        e.stagePoint = p;
        prev->dispatch(e, true);
    }
    if (now && now->onStage()) {
        DisplayObjectPtr keep = now->self();
        Event e;
        e.type = EventType::Over;
        e.stagePoint = p;
        keep->dispatch(e, true);
    }
}

static void sendTouch(DisplayObject& root, EventType type, int id, Point p) {
    Event e;
    e.type = type;
    e.touchId = id;
    e.stagePoint = p;
    root.dispatch(e, false);
}

void Stage::pointerDown(int touchId, Point p) {
    DisplayObjectPtr keepRoot = root_;
    sendTouch(*root_, EventType::TouchBegin, touchId, p);
    // Further fingers send touch events but never move the pointer or press.
    if (primaryTouch_ >= 0) return;  // only the first finger drives the pointer
    primaryTouch_ = touchId;
    pointer_ = p;
    updateOver(p);
    // Looked up again because the Over and Out handlers may have changed the tree.
    DisplayObject* target = targetAt(p);
    DisplayObjectPtr t = target ? target->self() : root_;
    pressed_ = t;
    TextField* field = target && target->kind() == ObjectKind::Text ? static_cast<TextField*>(target) : nullptr;
    // A press on anything but an input field takes the focus away, before the Press event is sent.
    setFocus(field && field->isInput() ? field : nullptr);
    Event e;
    e.type = EventType::Press;
    e.touchId = touchId;
    e.stagePoint = p;
    t->dispatch(e, true);
}

void Stage::pointerMove(int touchId, Point p) {
    DisplayObjectPtr keepRoot = root_;
    sendTouch(*root_, EventType::TouchMove, touchId, p);
    // With no finger down, any move counts, so a hovering mouse still updates the pointer.
    if (primaryTouch_ >= 0 && touchId != primaryTouch_) return;
    movePointer(p);
}

void Stage::movePointer(Point p) {
    pointer_ = p;
    if (DisplayObjectPtr d = drag_.lock()) {
        // The object moves before updateOver, so the hit test sees it in its new place.
        if (d->parent()) {
            Point local = d->parent()->globalToLocal(p);
            d->setPosition(local.x + dragOffset_.x, local.y + dragOffset_.y);
        }
    }
    updateOver(p);
}

void Stage::pointerUp(int touchId, Point p) {
    DisplayObjectPtr keepRoot = root_;
    sendTouch(*root_, EventType::TouchEnd, touchId, p);
    if (touchId != primaryTouch_) return;
    movePointer(p);
    primaryTouch_ = -1;
    DisplayObject* target = targetAt(p);
    DisplayObjectPtr t = target ? target->self() : root_;
    DisplayObjectPtr pressed = pressed_.lock();
    pressed_.reset();
    Event e;
    e.type = EventType::Release;
    e.touchId = touchId;
    e.stagePoint = p;
    t->dispatch(e, true);
    // The Release handler may have taken the pressed object off the stage, and then neither
    // follow-up event is sent.
    if (!pressed || !pressed->onStage()) return;
    Event follow;
    follow.touchId = touchId;
    follow.stagePoint = p;
    // Release goes to whatever lies under the pointer now. Tap needs the same object at both ends,
    // otherwise the pressed one gets ReleaseOutside. The root gets neither.
    if (pressed == t && t != root_) {
        follow.type = EventType::Tap;
        t->dispatch(follow, true);
    } else if (pressed != t && pressed != root_) {
        follow.type = EventType::ReleaseOutside;
        pressed->dispatch(follow, false);
    }
}

bool Stage::keyDown(Key key, char32_t character) {
    DisplayObjectPtr keepRoot = root_;
    TextField* f = focus();
    if (f && f->isInput()) {
        if (key == Key::Character) {
            if (f->typeCharacter(character)) {
                Event ch;
                ch.type = EventType::Change;
                f->dispatch(ch, false);
            }
        } else if (key == Key::Backspace) {
            if (f->eraseCharacter()) {
                Event ch;
                ch.type = EventType::Change;
                f->dispatch(ch, false);
            }
        }
    }
    if (key == Key::Tab) {
        // Focus moves to the next input field on the stage by tab index.
        std::vector<TextField*> fields;
        // The lambda calls itself through this named variable, which it captures by reference.
        rt::Function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
            if (o.kind() == ObjectKind::Text && static_cast<TextField&>(o).isInput() && o.visible() &&
                static_cast<TextField&>(o).tabIndex() >= 0)
                fields.push_back(static_cast<TextField*>(&o));
            for (const auto& c : o.children()) walk(*c);
        };
        walk(*root_);
        // Stable, so fields with equal tab indexes keep their tree order.
        std::stable_sort(fields.begin(), fields.end(),
                         [](TextField* a, TextField* b) { return a->tabIndex() < b->tabIndex(); });
        if (!fields.empty()) {
            auto it = std::find(fields.begin(), fields.end(), f);
            // Wraps from the last field to the first, and also starts at the first when nothing in
            // the list has focus.
            setFocus(it == fields.end() || it + 1 == fields.end() ? fields.front() : *(it + 1));
        }
    }
    Event e;
    e.type = EventType::KeyDown;
    e.key = key;
    e.character = character;
    // The root gets the key even after a field has used it, and only this event decides the return
    // value.
    root_->dispatch(e, false);
    return e.handled;
}

void Stage::setActive(bool foreground) {
    if (active_ == foreground) return;
    active_ = foreground;
    DisplayObjectPtr keepRoot = root_;
    Event e;
    e.type = foreground ? EventType::Activate : EventType::Deactivate;
    root_->dispatch(e, false);
}

void Stage::resize(int w, int h) {
    if (w <= 0 || h <= 0) return;
    width_ = w;
    height_ = h;
    invalidate();
    DisplayObjectPtr keepRoot = root_;
    Event e;
    e.type = EventType::Resize;
    root_->dispatch(e, false);
}

void Stage::startDrag(DisplayObject* obj) {
    if (!obj || !obj->parent()) return;
    drag_ = obj->self();
    Point local = obj->parent()->globalToLocal(pointer_);
    // Keeps the grip point: an object at 100 grabbed at 90 has offset 10, so a pointer at 120 puts
    // it at 130.
    dragOffset_ = {obj->x() - local.x, obj->y() - local.y};
}

void Stage::stopDrag() { drag_.reset(); }

void Stage::setFocus(TextField* field) {
    DisplayObjectPtr prev = focus_.lock();
    if (prev.get() == field) return;
    // Set before FocusOut is sent, so its handlers already see the new focus.
    focus_ = field ? field->self() : std::weak_ptr<DisplayObject>();
    if (prev && prev->onStage()) {
        Event e;
        e.type = EventType::FocusOut;
        prev->dispatch(e, false);
    }
    if (field) {
        Event e;
        e.type = EventType::FocusIn;
        field->dispatch(e, false);
    }
}

TextField* Stage::focus() const {
    DisplayObjectPtr f = focus_.lock();
    // setFocus stores only text fields here, which makes the cast valid.
    return f && f->onStage() ? static_cast<TextField*>(f.get()) : nullptr;
}

// Hover and press are left alone: both are weak references, checked with onStage before an event
// is sent to them.
void Stage::forgetObject(DisplayObject* obj) {
    if (drag_.lock().get() == obj) drag_.reset();
    if (focus_.lock().get() == obj) focus_.reset();
}

}  // namespace rt
