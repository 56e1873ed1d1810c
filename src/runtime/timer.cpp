/*
 * Runs callbacks at set delays on the stage's microsecond clock. start sets the due time and hands
 * the timer to the stage, fire handles one tick, and stop takes the timer off again. It must be
 * owned by a shared_ptr, since start and fire call shared_from_this.
 */
#include "timer.h"

#include <algorithm>
#include <cmath>

#include "function.h"
#include "stage.h"

namespace rt {

Timer::Timer(Stage& stage, double delayMs, int repeatCount)
    : stage_(stage), delayMs_(std::max(1.0, delayMs)), repeat_(std::max(0, repeatCount)) {}

std::shared_ptr<Timer> Timer::create(Stage& stage, double delayMs, int repeatCount) {
    return std::make_shared<Timer>(stage, delayMs, repeatCount);
}

std::shared_ptr<Timer> Timer::after(Stage& stage, double delayMs, rt::Function<void()> fn) {
    auto t = create(stage, delayMs, 1);
    t->onTick(std::move(fn));
    t->start();
    return t;
}

void Timer::start() {
    if (running_) return;
    if (repeat_ > 0 && count_ >= repeat_) count_ = 0;
    running_ = true;
    dueUs_ = stage_.nowUs() + std::int64_t(std::llround(delayMs_ * 1000.0));
    seq_ = stage_.nextSequence();
    stage_.scheduleTimer(shared_from_this());
}

void Timer::stop() {
    if (!running_) return;
    running_ = false;
    stage_.unscheduleTimer(this);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::fire() {
    if (!running_) return;
    // Keeps the timer alive through its callbacks, even if stop drops the last other reference.
    std::shared_ptr<Timer> keep = shared_from_this();
    ++count_;
    bool done = repeat_ > 0 && count_ >= repeat_;
    if (done) {
        stop();
    } else {
        // Counts on from the old due time, not from now, so a late tick does not delay those after
        // it.
        dueUs_ += std::int64_t(std::llround(delayMs_ * 1000.0));
        seq_ = stage_.nextSequence();
    }
    if (onTick_) {
        auto fn = onTick_;
        fn();
    }
    if (done && onComplete_) {
        auto fn = onComplete_;
        fn();
    }
}

}  // namespace rt
