// Tweens of a numeric property over seconds, stepped once per display frame.
#pragma once

#include <memory>
#include <string>

#include "easing.h"
#include "function.h"

namespace rt {

class DisplayObject;
class Stage;

struct TweenProperty {
    rt::Function<double(const DisplayObject&)> get;
    rt::Function<void(DisplayObject&, double)> set;
};

// The display properties by name: x, y, scaleX, scaleY, rotation, alpha.
// Returns false for an unknown name.
bool tweenPropertyByName(const std::string& name, TweenProperty& out);

class Tween : public std::enable_shared_from_this<Tween> {
public:
    // Starts at once from `from`. Throws std::invalid_argument for an unknown property name.
    static std::shared_ptr<Tween> start(Stage& stage, const std::shared_ptr<DisplayObject>& target,
                                        const std::string& property, Ease ease, double from, double to,
                                        double seconds, rt::Function<void()> onComplete = {});
    static std::shared_ptr<Tween> start(Stage& stage, const std::shared_ptr<DisplayObject>& target,
                                        TweenProperty property, Ease ease, double from, double to,
                                        double seconds, rt::Function<void()> onComplete = {});

    // Advances by dt seconds; returns the time left over past the end (0 while running).
    double step(double dt);
    void stop() { finished_ = true; }
    bool finished() const { return finished_; }
    // Still to move something: not finished and its target alive.
    bool moving() const { return !finished_ && !target_.expired(); }
    double position() const { return elapsed_; }

    Tween(std::weak_ptr<DisplayObject> target, TweenProperty prop, Ease ease, double from, double to,
          double seconds, rt::Function<void()> onComplete);

private:
    std::weak_ptr<DisplayObject> target_;
    TweenProperty prop_;
    Ease ease_;
    double from_, to_, duration_;
    double elapsed_ = 0;
    bool finished_ = false;
    rt::Function<void()> onComplete_;
};

}  // namespace rt
