/*
 * Moves a numeric property of a display object from one value to another over a number of seconds,
 * along an easing curve. Starting by name looks up a getter and setter in a table and goes on to
 * the other start, which writes the first value and hands the tween to the stage. Each step then
 * adds time and writes the eased value, and the last one runs the completion callback. The target
 * is held weakly, so a tween does not keep it alive.
 */
#include "tween.h"

#include <stdexcept>

#include "display_object.h"
#include "function.h"
#include "stage.h"

namespace rt {

namespace {
struct NamedProperty {
    const char* name;
    double (*get)(const DisplayObject&);
    void (*set)(DisplayObject&, double);
};

const NamedProperty kProperties[] = {
    {"x", [](const DisplayObject& o) { return o.x(); }, [](DisplayObject& o, double v) { o.setX(v); }},
    {"y", [](const DisplayObject& o) { return o.y(); }, [](DisplayObject& o, double v) { o.setY(v); }},
    {"scaleX", [](const DisplayObject& o) { return o.scaleX(); }, [](DisplayObject& o, double v) { o.setScaleX(v); }},
    {"scaleY", [](const DisplayObject& o) { return o.scaleY(); }, [](DisplayObject& o, double v) { o.setScaleY(v); }},
    {"rotation", [](const DisplayObject& o) { return o.rotation(); },
     [](DisplayObject& o, double v) { o.setRotation(v); }},
    {"alpha", [](const DisplayObject& o) { return o.alpha(); }, [](DisplayObject& o, double v) { o.setAlpha(v); }},
};
}  // namespace

bool tweenPropertyByName(const std::string& name, TweenProperty& out) {
    for (const auto& p : kProperties) {
        if (name == p.name) {
            out.get = p.get;
            out.set = p.set;
            return true;
        }
    }
    return false;
}

std::shared_ptr<Tween> Tween::start(Stage& stage, const std::shared_ptr<DisplayObject>& target,
                                    const std::string& property, Ease ease, double from, double to, double seconds,
                                    rt::Function<void()> onComplete) {
    TweenProperty prop;
    if (!tweenPropertyByName(property, prop)) throw std::invalid_argument("unknown tween property \"" + property + "\"");
    return start(stage, target, std::move(prop), ease, from, to, seconds, std::move(onComplete));
}

std::shared_ptr<Tween> Tween::start(Stage& stage, const std::shared_ptr<DisplayObject>& target, TweenProperty property,
                                    Ease ease, double from, double to, double seconds,
                                    rt::Function<void()> onComplete) {
    auto t = std::make_shared<Tween>(target, std::move(property), ease, from, to, seconds, std::move(onComplete));
    // Written at once, so the old value does not show until the first step. With a null target the
    // first step ends the tween.
    if (target) t->prop_.set(*target, from);
    stage.addTween(t);
    return t;
}

Tween::Tween(std::weak_ptr<DisplayObject> target, TweenProperty prop, Ease ease, double from, double to,
             double seconds, rt::Function<void()> onComplete)
    : target_(std::move(target)),
      prop_(std::move(prop)),
      ease_(ease),
      from_(from),
      to_(to),
      duration_(seconds > 0 ? seconds : 0),
      onComplete_(std::move(onComplete)) {}

double Tween::step(double dt) {
    // A finished or stopped tween uses no time, so the whole of dt is handed back.
    if (finished_) return dt;
    std::shared_ptr<DisplayObject> target = target_.lock();
    if (!target) {  // a tween dies with its target
        finished_ = true;
        return 0;
    }
    elapsed_ += dt;
    double leftover = 0;
    // With a duration of 0.5, 0.45 elapsed and a dt of 0.1, the time left over is 0.05 and
    // elapsed_ is held at 0.5, so the position below is exactly 1.
    if (elapsed_ >= duration_) {
        leftover = elapsed_ - duration_;
        elapsed_ = duration_;
        finished_ = true;
    }
    // A duration of 0 goes straight to the end value instead of dividing 0 by 0.
    double t = duration_ > 0 ? elapsed_ / duration_ : 1;
    prop_.set(*target, from_ + (to_ - from_) * applyEase(ease_, t));
    if (finished_ && onComplete_) {
        // The end value is already written and finished_ is set, so a step made from within the
        // callback returns at the top.
        auto fn = std::move(onComplete_);
        fn();
    }
    return leftover;
}

}  // namespace rt
