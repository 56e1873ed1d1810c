// The stage: the root of the display tree, the frame clock, the frame-action
// queue, timers, tweens and input routing. The host drives it with time and
// input; the stage never reads a clock, a random source or a device itself.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clip.h"
#include "damage.h"
#include "display_object.h"
#include "function.h"
#include "random.h"
#include "symbol.h"
#include "timer.h"
#include "tween.h"

namespace rt {

class TextField;

// The phases of one display frame, always in this order:
enum class FramePhase : std::uint8_t {
    AdvancePlayheads,  // every playing clip moves one frame; children enter and leave their spans
    FrameActions,      // queued frame actions run, in queue order, until the queue is empty;
                       // a clip's action is queued before the actions of the children that
                       // the same move creates, so a parent acts first and its new content
                       // restores itself after (and may override what the parent set up)
    Tweens,            // tweens step by the time since the last frame; their callbacks may jump
    EnterFrame,        // per-frame listeners
    Draw,              // the host draws the tree if anything changed
};
// Timers are not a frame phase: each fires at its own due time between frames,
// in time order (at equal times, the display frame goes first).

class Stage {
public:
    Stage(const SymbolLibrary& library, double frameRate = 30, std::uint64_t seed = 1, int width = 800,
          int height = 480);
    ~Stage();
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    DisplayObject& root() { return *root_; }
    const SymbolLibrary& library() const { return library_; }
    // The outermost game object; paths of the script runner start here.
    void setDocument(DisplayObjectPtr doc);
    DisplayObject* document() const { return document_.get(); }

    // --- time -------------------------------------------------------------------
    double frameRate() const { return frameRate_; }
    double now() const { return double(nowUs_) / 1000.0;  }  // ms since start
    std::int64_t nowUs() const { return nowUs_; }
    std::uint64_t frameCount() const { return frames_; }
    // Runs every display frame and timer due within the next `ms`, in time order.
    void advanceTime(double ms);
    void advanceUs(std::int64_t us);
    // When the next display frame is due.
    std::int64_t nextFrameUs() const { return frameTimeUs(frames_ + 1); }
    void advanceFrames(int n);
    // Runs exactly one display frame now (tests).
    void runFrame();
    // This display frame follows another in the same advance: the host is
    // making up for time it lost. Work that may wait (made in the background,
    // a slice a frame) waits, so that one host step never holds several slices.
    bool catchingUp() const { return framesThisAdvance_ > 1; }
    FramePhase phase() const { return phase_; }

    // --- frame actions ------------------------------------------------------------
    // A clip arrived on a frame: its action runs at once unless an action is
    // already running, in which case it runs when that one has finished.
    void queueFrameAction(Clip* clip, int frame);
    bool inFrameAction() const { return actionDepth_ > 0; }
    // Holds queued actions back while a change to the tree is under way; the
    // outermost batch runs them when it ends (unless an action is running).
    class ActionBatch {
    public:
        explicit ActionBatch(Stage& s) : stage_(s) { ++stage_.suspendActions_; }
        ~ActionBatch() noexcept(false);
        ActionBatch(const ActionBatch&) = delete;
        ActionBatch& operator=(const ActionBatch&) = delete;

    private:
        Stage& stage_;
    };

    // --- scheduler internals ------------------------------------------------------
    void scheduleTimer(const std::shared_ptr<Timer>& t);
    void unscheduleTimer(Timer* t);
    void addTween(std::shared_ptr<Tween> t);
    // How many tweens are still moving their targets (for tools that wait
    // until every motion has ended).
    int movingTweens() const;
    std::uint64_t nextSequence() { return ++sequence_; }

    Random& random() { return random_; }

    // What is still due: tweens running, and running timers that stop by
    // themselves after a count (a test waits for both to settle).
    std::size_t runningTweens() const { return tweens_.size(); }
    std::size_t countedTimers() const;

    // --- size ---------------------------------------------------------------------
    int width() const { return width_; }
    int height() const { return height_; }
    void resize(int w, int h);
    // Screen pixels per stage pixel: 1 where the stage is sized in the
    // screen's own pixels, the device pixel ratio where it is sized in CSS
    // pixels (the phone build). Strokes are judged in screen pixels.
    void setScreenPixelRatio(double ratio) { screenPixelRatio_ = ratio > 0 ? ratio : 1; }
    double screenPixelRatio() const { return screenPixelRatio_; }

    // --- input from the host -------------------------------------------------------
    void pointerDown(int touchId, Point stagePoint);
    void pointerMove(int touchId, Point stagePoint);
    void pointerUp(int touchId, Point stagePoint);
    // Returns whether the game consumed the key (for BACK: whether the host
    // should skip its own back action).
    bool keyDown(Key key, char32_t character = 0);
    void setActive(bool foreground);
    bool active() const { return active_; }

    // The object a press at this stage point would reach, or nullptr.
    DisplayObject* targetAt(Point stagePoint) const;
    Point pointerPosition() const { return pointer_; }
    bool pointerDown() const { return primaryTouch_ >= 0; }

    void startDrag(DisplayObject* obj);
    void stopDrag();
    DisplayObject* dragged() const { return drag_.lock().get(); }

    void setFocus(TextField* field);
    TextField* focus() const;

    // --- redraw ---------------------------------------------------------------------
    // Display objects tell the tracker what they showed before they change;
    // a host takes the region to draw again once per frame it draws.
    DamageTracker& damage() { return damage_; }
    // The next region taken is the whole stage.
    void invalidate() { damage_.invalidateAll(); }
    // What changed on the stage since the last call, in stage coordinates:
    // empty when nothing that shows has changed. `measure` is the canvas the
    // host draws with, for laying text out.
    DamageRegion takeDamage(Canvas* measure) {
        return damage_.take(Rect{0, 0, double(width_), double(height_)}, measure);
    }

    // --- trace ------------------------------------------------------------------------
    // One line per thing the game does; the host adds the time.
    void setTraceSink(rt::Function<void(const std::string&)> sink) { trace_ = std::move(sink); }
    void trace(const std::string& line) const {
        if (trace_) trace_(line);
    }

    // Called by objects when they leave the stage.
    void forgetObject(DisplayObject* obj);

private:
    void runDisplayFrame();
    void drainActions();
    void stepTweens();
    void dispatchEnterFrame();
    void updateOver(Point p);
    void movePointer(Point p);
    std::int64_t frameTimeUs(std::uint64_t n) const;

    const SymbolLibrary& library_;
    double frameRate_;
    DisplayObjectPtr root_;
    DisplayObjectPtr document_;
    Random random_;
    int width_, height_;
    double screenPixelRatio_ = 1;
    bool active_ = true;

    std::int64_t nowUs_ = 0;
    std::uint64_t frames_ = 0;
    int framesThisAdvance_ = 0;  // display frames run by the current advance
    FramePhase phase_ = FramePhase::Draw;
    std::uint64_t sequence_ = 0;
    DamageTracker damage_;

    struct QueuedAction {
        std::weak_ptr<DisplayObject> clip;
        int frame;
    };
    std::vector<QueuedAction> actions_;
    size_t actionHead_ = 0;
    int actionDepth_ = 0;
    int suspendActions_ = 0;

    std::vector<std::shared_ptr<Timer>> timers_;
    struct TweenEntry {
        std::shared_ptr<Tween> tween;
        std::int64_t lastUs;  // when it was last stepped (or started)
    };
    std::vector<TweenEntry> tweens_;

    // Input state
    int primaryTouch_ = -1;
    Point pointer_;
    std::weak_ptr<DisplayObject> pressed_;
    std::weak_ptr<DisplayObject> over_;
    std::weak_ptr<DisplayObject> drag_;
    Point dragOffset_;  // object position minus pointer, in the object's parent coordinates
    std::weak_ptr<DisplayObject> focus_;

    rt::Function<void(const std::string&)> trace_;
};

}  // namespace rt
