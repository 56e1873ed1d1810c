// Millisecond timers on the host's clock. A running timer is kept alive by the
// stage's scheduler, so dropping the last game reference does not stop it.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/function.h"

namespace rt {

class Stage;

class Timer : public std::enable_shared_from_this<Timer> {
public:
    // repeatCount 0 repeats until stopped.
    static std::shared_ptr<Timer> create(Stage& stage, double delayMs, int repeatCount = 0);
    // A one-shot timer, started at once.
    static std::shared_ptr<Timer> after(Stage& stage, double delayMs, rt::Function<void()> fn);

    void onTick(rt::Function<void()> fn) { onTick_ = std::move(fn); }
    void onComplete(rt::Function<void()> fn) { onComplete_ = std::move(fn); }
    void start();
    void stop();
    // Stops and sets the count back to 0.
    void reset();
    bool running() const { return running_; }
    int currentCount() const { return count_; }
    double delay() const { return delayMs_; }
    int repeatCount() const { return repeat_; }

    // Scheduler internals.
    std::int64_t dueUs() const { return dueUs_; }
    std::uint64_t sequence() const { return seq_; }
    void fire();

    Timer(Stage& stage, double delayMs, int repeatCount);

private:
    Stage& stage_;
    double delayMs_;
    int repeat_;
    int count_ = 0;
    bool running_ = false;
    std::int64_t dueUs_ = 0;
    std::uint64_t seq_ = 0;
    rt::Function<void()> onTick_, onComplete_;
};

}  // namespace rt
