// Timers and tweens on the virtual clock.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "runtime/timer.h"
#include "runtime/tween.h"

using namespace fixtures;

namespace {

class Time : public ::testing::Test {
protected:
    // The stage is built from lib, so lib must stay declared first: members are constructed in
    // this order and destroyed in reverse.
    rt::SymbolLibrary lib;
    rt::Stage stage{lib};
};

TEST_F(Time, OneShotAndRepeatingTimersFireAtTheirDueTimes) {
    std::vector<double> fired;
    auto once = rt::Timer::after(stage, 200, [&] { fired.push_back(stage.now()); });
    auto rep = rt::Timer::create(stage, 1000, 3);
    int completes = 0;
    rep->onTick([&] { fired.push_back(stage.now()); });
    rep->onComplete([&] { ++completes; });
    rep->start();
    stage.advanceTime(5000);
    // The one-shot is due at 200 and the repeating timer at 1000, 2000 and 3000, where its count
    // of 3 runs out. Inside a callback now() reads the timer's due time, not the 5000 the advance
    // ends on.
    EXPECT_EQ(fired, (std::vector<double>{200, 1000, 2000, 3000}));
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(rep->running());
    EXPECT_EQ(rep->currentCount(), 3);
}

TEST_F(Time, ATimerThatStopsItselfFiresOnce) {
    int n = 0;
    // A count of 0 sets no limit, so without the stop in the callback this 1 ms timer would tick
    // over and over during the 100 ms below.
    auto t = rt::Timer::create(stage, 1, 0);
    t->onTick([&] {
        ++n;
        t->stop();
    });
    t->start();
    stage.advanceTime(100);
    EXPECT_EQ(n, 1);
}

TEST_F(Time, ARunningTimerLivesWithoutGameReferencesAndResetStopsIt) {
    int n = 0;
    {
        auto t = rt::Timer::create(stage, 100, 0);
        t->onTick([&] { ++n; });
        t->start();
    }
    // Ticks fall at 100, 200 and 300. The local handle is already gone, so they happen only if a
    // started timer is kept alive by something other than its creator.
    stage.advanceTime(350);
    EXPECT_EQ(n, 3);
    auto t2 = rt::Timer::create(stage, 100, 0);
    t2->onTick([&] { ++n; });
    t2->start();
    // Half a period, so t2 has not ticked when it is reset.
    stage.advanceTime(50);
    t2->reset();
    stage.advanceTime(500);
    // The first timer still runs and shares n, so t2 is judged by its own count.
    EXPECT_EQ(t2->currentCount(), 0);
}

TEST_F(Time, TimersAndFramesInterleaveInTimeOrder) {
    std::vector<std::string> order;
    auto doc = std::make_shared<rt::DisplayObject>();
    stage.setDocument(doc);
    doc->addEventListener(rt::EventType::EnterFrame, "tick",
                          [&](rt::Event&) { order.push_back("frame@" + std::to_string(int(stage.now()))); });
    auto t = rt::Timer::after(stage, 50, [&] { order.push_back("timer@" + std::to_string(int(stage.now()))); });
    stage.advanceTime(70);
    // Frames fall at 33.3 and 66.7 ms and int() cuts the fraction off, hence 33 and 66.
    EXPECT_EQ(order, (std::vector<std::string>{"frame@33", "timer@50", "frame@66"}));
}

// A host that lost time runs several display frames in one advance: all but
// the first of them are catching up.
TEST_F(Time, FramesAfterTheFirstOfOneAdvanceAreCatchingUp) {
    std::vector<bool> seen;
    stage.root().addEventListener(rt::EventType::EnterFrame, "watch",
                                  [&](rt::Event&) { seen.push_back(stage.catchingUp()); });
    stage.advanceTime(100);  // three frames at 30 a second
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true}));
    seen.clear();
    stage.advanceFrames(2);
    stage.runFrame();
    EXPECT_EQ(seen, (std::vector<bool>{false, false, false})) << "a frame a step is never catching up";
}

TEST_F(Time, TweenReachesItsEndOnTimeAndCallsBackOnce) {
    auto obj = std::make_shared<rt::DisplayObject>();
    stage.setDocument(obj);
    int done = 0;
    rt::Tween::start(stage, obj, "x", rt::Ease::Linear, 0, 100, 0.3, [&] { ++done; });
    EXPECT_DOUBLE_EQ(obj->x(), 0) << "starts from its from-value at once";
    stage.advanceTime(150);
    // Frames fall every 33.3 ms, so the fourth, at 133.3, is the last one within 150 ms. A tween
    // moves on frames only: x is about 44.4 there, not the 50 that 150 ms would give.
    EXPECT_NEAR(obj->x(), 100.0 * (133.333 / 300), 0.1) << "stepped at the last frame (133 ms)";
    // Runs on to 350 ms, past the end at 300 and the frame at 333.3, so a second callback would
    // show in done.
    stage.advanceTime(200);
    EXPECT_DOUBLE_EQ(obj->x(), 100);
    EXPECT_EQ(done, 1);
}

TEST_F(Time, TweenStepHandsOnItsLeftoverTime) {
    auto obj = std::make_shared<rt::DisplayObject>();
    // Built directly and not through start, so the stage does not step it and the test decides how
    // much time each step gets.
    auto tw = std::make_shared<rt::Tween>(obj, rt::TweenProperty{[](const rt::DisplayObject& o) { return o.alpha(); },
                                                                 [](rt::DisplayObject& o, double v) { o.setAlpha(v); }},
                                          rt::Ease::Linear, 1, 0, 0.5, nullptr);
    // 0.2 s of 0.5 s takes alpha from 1 to 1 - 0.2 / 0.5 = 0.6. The tween can use the whole step,
    // so nothing is left over.
    EXPECT_DOUBLE_EQ(tw->step(0.2), 0);
    EXPECT_NEAR(obj->alpha(), 0.6, 1e-12);
    // Only 0.3 s of the tween remained, so 0.2 of these 0.5 s comes back.
    EXPECT_NEAR(tw->step(0.5), 0.2, 1e-12);
    EXPECT_TRUE(tw->finished());
    EXPECT_DOUBLE_EQ(obj->alpha(), 0);
}

TEST_F(Time, ATweenDiesWithItsTarget) {
    int done = 0;
    {
        auto obj = std::make_shared<rt::DisplayObject>();
        rt::Tween::start(stage, obj, "alpha", rt::Ease::Linear, 1, 0, 0.3, [&] { ++done; });
    }
    // Well past the 0.3 s the tween would need: had it kept its target alive, the callback would
    // have run by now.
    stage.advanceTime(1000);
    EXPECT_EQ(done, 0);
}

TEST_F(Time, TheStageCountsTheTweensStillMoving) {
    auto a = std::make_shared<rt::DisplayObject>(), b = std::make_shared<rt::DisplayObject>();
    stage.setDocument(a);
    EXPECT_EQ(stage.movingTweens(), 0);
    rt::Tween::start(stage, a, "x", rt::Ease::Linear, 0, 10, 0.1);
    auto stopped = rt::Tween::start(stage, a, "y", rt::Ease::Linear, 0, 10, 1);
    // b is not put on the stage, yet its tween is counted.
    rt::Tween::start(stage, b, "alpha", rt::Ease::Linear, 1, 0, 1);
    EXPECT_EQ(stage.movingTweens(), 3);
    stopped->stop();
    b.reset();  // its tween no longer moves anything, though not yet stepped
    EXPECT_EQ(stage.movingTweens(), 1);
    stage.advanceTime(200);
    EXPECT_EQ(stage.movingTweens(), 0) << "the 0.1 s tween has ended";
}

TEST_F(Time, UnknownTweenPropertyIsRefused) {
    auto obj = std::make_shared<rt::DisplayObject>();
    EXPECT_THROW(rt::Tween::start(stage, obj, "colour", rt::Ease::Linear, 0, 1, 1), std::invalid_argument);
}

TEST(Easing, EndsAreFixedAndTheTableNamesEveryCurve) {
    // Walks the enumerators by value from 0 up to SineInOut. A curve added after that one is not
    // covered until this bound moves.
    for (int i = 0; i <= int(rt::Ease::SineInOut); ++i) {
        auto e = rt::Ease(i);
        EXPECT_DOUBLE_EQ(rt::applyEase(e, 0), 0) << rt::easeName(e);
        EXPECT_DOUBLE_EQ(rt::applyEase(e, 1), 1) << rt::easeName(e);
        rt::Ease back;
        // Has to be an assertion: if the lookup failed, back could still be unset when the next
        // line reads it.
        ASSERT_TRUE(rt::easeFromName(rt::easeName(e), back));
        EXPECT_EQ(back, e);
    }
    // At half time an ease-in lags behind the straight line and an ease-out is ahead of it.
    EXPECT_LT(rt::applyEase(rt::Ease::RegularIn, 0.5), 0.5);
    EXPECT_GT(rt::applyEase(rt::Ease::RegularOut, 0.5), 0.5);
}

TEST(RandomSource, SameSeedSameSequence) {
    rt::Random a(42), b(42), c(43);
    for (int i = 0; i < 100; ++i) {
        double x = a.next();
        EXPECT_EQ(x, b.next());
        EXPECT_GE(x, 0);
        EXPECT_LT(x, 1);
    }
    EXPECT_NE(a.next(), c.next());
}

}  // namespace
