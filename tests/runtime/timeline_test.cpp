// The timeline rules the game's state restoration depends on.
#include <gtest/gtest.h>

#include <algorithm>

#include "fixtures.h"
#include "runtime/timer.h"
#include "runtime/tween.h"

using namespace fixtures;

namespace {

// Gives each test the same small set of symbols, whose frame scripts write to log. The order of
// the entries is what most checks compare, so tests clear log after mounting, which already runs
// the frame 1 actions.
class Timeline : public ::testing::Test, public StageFixture {
protected:
    void SetUp() override {
        lib.define(shapeSymbol("dot", box(0, 0, 4, 4)));
        // A child with its own action on frame 1, so tests can see it being created.
        lib.define(clipSymbol("kid", 3, {{"k1", 1}, {"k3", 3}}));
        // The name is read when the action runs, not when it is added, so the entry tells which
        // instance of kid was created, a or b.
        scripted(lib, "kid", [this](ScriptedClip& c) {
            c.addFrameScript(1, [this, &c] { log.push_back("kid:1 " + c.name()); });
        });
        // Parent: frames 1..10; child `a` on 3..5, `b` on 1..10, labels.
        lib.define(clipSymbol("parent", 10, {{"start", 1}, {"mid", 4}, {"end", 9}},
                              {place("b", "kid", 1, 10), place("a", "kid", 3, 5)}));
        scripted(lib, "parent", [this](ScriptedClip& c) {
            // f is captured by value because the scripts run long after this loop has ended.
            for (int f = 1; f <= 10; ++f)
                c.addFrameScript(f, [this, f] { log.push_back("parent:" + std::to_string(f)); });
        });
    }
};

TEST_F(Timeline, FramesNumberFromOneAndLabelsResolve) {
    auto p = mount("parent");
    EXPECT_EQ(p->currentFrame(), 1);
    EXPECT_EQ(p->totalFrames(), 10);
    EXPECT_EQ(p->currentLabel(), "start");
    p->gotoAndStop("mid");
    EXPECT_EQ(p->currentFrame(), 4);
    EXPECT_EQ(p->currentLabel(), "mid");
    p->gotoAndStop(6);
    EXPECT_EQ(p->currentLabel(), "mid") << "the nearest label before the frame";
    // Frame 6 carries no label of its own; currentLabel looks back to the one on 4,
    // currentFrameLabel does not.
    EXPECT_EQ(p->currentFrameLabel(), "");
    p->gotoAndStop(99);
    EXPECT_EQ(p->currentFrame(), 10) << "jumps past the end land on the last frame";
}

TEST_F(Timeline, UnknownLabelIsALoudError) {
    auto p = mount("parent");
    EXPECT_THROW(p->gotoAndStop("nowhere"), std::runtime_error);
    EXPECT_THROW(p->gotoAndPlay("nowhere"), std::runtime_error);
    // A refused jump leaves the playhead where it was.
    EXPECT_EQ(p->currentFrame(), 1);
}

TEST_F(Timeline, ChildEnteringItsSpanIsCreatedFreshAndRunsItsFrameOneAction) {
    auto p = mount("parent");
    p->stop();
    EXPECT_EQ(p->childByName("a"), nullptr);
    log.clear();
    p->gotoAndStop(3);
    rt::Clip* a = p->clip("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->currentFrame(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:3", "kid:1 a"}))
        << "children settle first, then the parent acts before the children it created";

    // Move the child on, leave its span and come back: a new instance at frame 1.
    a->gotoAndStop(3);
    // Kept as a value because the pointer a may dangle once the child has been removed.
    std::uint64_t firstUid = a->uid();
    p->gotoAndStop(7);
    EXPECT_EQ(p->childByName("a"), nullptr) << "leaving the span removes the child";
    // Frame 4 is inside the span but not its first frame. The new child still begins at its own
    // frame 1, not at an offset into the span.
    p->gotoAndStop(4);
    ASSERT_NE(p->clip("a"), nullptr);
    EXPECT_NE(p->clip("a")->uid(), firstUid);
    EXPECT_EQ(p->clip("a")->currentFrame(), 1);
}

TEST_F(Timeline, ChildStaysWhileThePlayheadMovesInsideItsSpan) {
    auto p = mount("parent");
    p->gotoAndStop(3);
    rt::Clip* a = p->clip("a");
    a->gotoAndStop(2);
    log.clear();
    p->gotoAndStop(5);
    EXPECT_EQ(p->clip("a"), a);
    EXPECT_EQ(a->currentFrame(), 2);
    // There is no "kid:1 a" entry, since the child was kept and not created again.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:5"}));
}

TEST_F(Timeline, JumpFromAHandlerRunsTheTargetActionBeforeTheCallerGoesOn) {
    auto p = mount("parent");
    p->stop();
    auto runAndMark = [&](const std::string& who) {
        // Alternates between 2 and 8 so that every call changes the frame; a jump to the current
        // frame would log nothing. The three callers below go 1 to 2, 2 to 8 and 8 to 2.
        p->gotoAndStop(p->currentFrame() == 2 ? 8 : 2);
        log.push_back(who + " after jump");
    };
    // From an event handler.
    p->addEventListener(rt::EventType::Tap, "tapfun", [&](rt::Event&) { runAndMark("tap"); });
    log.clear();
    rt::Event e;
    e.type = rt::EventType::Tap;
    p->dispatch(e, true);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:2", "tap after jump"}));

    // From a timer.
    log.clear();
    auto t = rt::Timer::after(*stage, 10, [&] { runAndMark("timer"); });
    // 10 ms ends before the first display frame at 33.3 ms, so the timer alone causes these
    // entries.
    stage->advanceTime(10);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:8", "timer after jump"}));

    // From a tween's completion callback.
    log.clear();
    // At 0.01 s the tween is shorter than a frame, so the single frame below both finishes it and
    // runs the callback.
    rt::Tween::start(*stage, p, "alpha", rt::Ease::Linear, 1, 0.5, 0.01, [&] { runAndMark("tween"); });
    stage->advanceFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:2", "tween after jump"}));
}

TEST_F(Timeline, JumpInsideAFrameActionRunsAfterTheCurrentActionFinishes) {
    lib.define(clipSymbol("hop", 5));
    scripted(lib, "hop", [this](ScriptedClip& c) {
        c.addFrameScript(2, [this, &c] {
            log.push_back("2 begin");
            // The playhead moves to 4 at once, but the action of frame 4 waits until this one
            // returns. Code after a jump inside a frame action therefore sees the new frame number
            // before that frame's action has run.
            c.gotoAndStop(4);
            log.push_back("2 end, now on " + std::to_string(c.currentFrame()));
        });
        c.addFrameScript(4, [this] { log.push_back("4"); });
    });
    auto h = mount("hop");
    h->stop();
    log.clear();
    h->gotoAndStop(2);
    EXPECT_EQ(log, (std::vector<std::string>{"2 begin", "2 end, now on 4", "4"}));
}

TEST_F(Timeline, AChainOfJumpsSettlesWithinOneStep) {
    // Each resting frame hands on at once: 1 -> 3 -> 5 in the call that showed it.
    lib.define(clipSymbol("chain", 5));
    scripted(lib, "chain", [this](ScriptedClip& c) {
        c.addFrameScript(1, [&c] { c.gotoAndStop(3); });
        c.addFrameScript(3, [&c] { c.gotoAndStop(5); });
        c.addFrameScript(5, [this] { log.push_back("rest on 5"); });
    });
    auto c = mount("chain");
    EXPECT_EQ(c->currentFrame(), 5);
    EXPECT_EQ(log, (std::vector<std::string>{"rest on 5"}));
}

TEST_F(Timeline, APlayingClipAdvancesOneFramePerDisplayFrameAndLoops) {
    auto p = mount("parent");
    log.clear();
    stage->advanceFrames(1);
    EXPECT_EQ(p->currentFrame(), 2);
    stage->advanceFrames(3);
    EXPECT_EQ(p->currentFrame(), 5);
    p->stop();
    stage->advanceFrames(4);
    EXPECT_EQ(p->currentFrame(), 5) << "stop holds the playhead";
    p->gotoAndPlay(10);
    stage->advanceFrames(1);
    EXPECT_EQ(p->currentFrame(), 1) << "playing past the last frame wraps to the first";
    // The log was cleared after mounting, so a "parent:1" entry can only come from the wrap.
    EXPECT_NE(std::find(log.begin(), log.end(), "parent:1"), log.end()) << "frame 1's action runs again on the wrap";
}

TEST_F(Timeline, FrameTicksFollowTheFrameRateWhateverTheHostSteps) {
    auto p = mount("parent");
    stage->advanceTime(100);  // 3 frames at 30 fps (33.3 ms each)
    EXPECT_EQ(p->currentFrame(), 4);
    for (int i = 0; i < 10; ++i) stage->advanceTime(5);  // 50 ms more in small steps: frames at 133.3
    // The fourth frame is due at 133.3 ms, so the 5 ms steps must add up across calls. If a step
    // shorter than a frame were dropped, the clip would still be on 4.
    EXPECT_EQ(p->currentFrame(), 5);
    EXPECT_EQ(stage->frameCount(), 4u);
}

TEST_F(Timeline, ANewChildDoesNotAdvanceInTheFrameThatCreatedIt) {
    auto p = mount("parent");
    p->gotoAndPlay(2);
    stage->advanceFrames(1);  // parent 2 -> 3 creates `a`
    ASSERT_NE(p->clip("a"), nullptr);
    EXPECT_EQ(p->clip("a")->currentFrame(), 1);
    stage->advanceFrames(1);
    EXPECT_EQ(p->clip("a")->currentFrame(), 2);
}

TEST_F(Timeline, ActionsQueuedForARemovedClipAreSkipped) {
    // Inside a frame action, `boss` jumps the parent (queueing the parent's and
    // the new child's actions for later) and then removes the parent.
    lib.define(clipSymbol("boss", 2));
    auto target = lib.createClip("parent");
    // Keeps target on frame 1 until the boss's action moves it, so display frames play no part in
    // the result.
    target->stop();
    scripted(lib, "boss", [this, target](ScriptedClip& c) {
        c.addFrameScript(2, [this, target] {
            log.push_back("boss:2");
            target->gotoAndStop(3);
            target->removeFromParent();
        });
    });
    auto boss = mount("boss");
    boss->stop();
    boss->addChild(target);
    // Drops what target logged when it arrived on the stage through addChild.
    log.clear();
    boss->gotoAndStop(2);
    // The jump queued "parent:3" and "kid:1 a" while the boss's action was still running. By the
    // time their turn came target had been removed, so neither ran.
    EXPECT_EQ(log, (std::vector<std::string>{"boss:2"}));
    EXPECT_EQ(target->currentFrame(), 3);
    ASSERT_NE(target->clip("a"), nullptr) << "the frame settled even though its actions never ran";
}

TEST_F(Timeline, AJumpToTheCurrentFrameDoesNotRunItsActionAgain) {
    auto p = mount("parent");
    p->gotoAndStop(4);
    log.clear();
    p->gotoAndStop(4);
    p->gotoAndStop("mid");
    EXPECT_TRUE(log.empty());
    // Asking to play the current frame still starts the clip, although its playhead does not move.
    p->gotoAndPlay(4);
    EXPECT_TRUE(p->isPlaying());
}

TEST_F(Timeline, KeyframedMotionInterpolatesWithItsEasing) {
    // Both position and alpha are keyed, so the rows below also show that alpha follows the same
    // curve.
    rt::Keyframe k1 = keyAt(1, 0, 0), k5 = keyAt(5, 100, 40);
    k5.alpha = 0;
    k1.ease = rt::Ease::Linear;
    rt::Keyframe hold = keyAt(6, 10, 10);
    // An untweened key holds its values up to the next key, so frame 8 still reads 10, 10 and not
    // a point on the way to 90, 90.
    hold.tweened = false;
    rt::Keyframe last = keyAt(9, 90, 90);
    lib.define(clipSymbol("mover", 9, {}, {place("m", "dot", 1, 9, {k1, k5, hold, last})}));
    auto c = mount("mover");
    c->stop();
    rt::DisplayObject* m = c->childByName("m");
    ASSERT_NE(m, nullptr);
    struct Row {
        int frame;
        double x, y, alpha;
    };
    // Frame 3 is halfway between the keys on 1 and 5, which gives x 50, y 20 and alpha 0.5. On
    // frame 6 alpha is 1 again, because each key brings its own alpha and does not inherit the 0
    // from frame 5.
    const Row rows[] = {{1, 0, 0, 1}, {3, 50, 20, 0.5}, {5, 100, 40, 0}, {6, 10, 10, 1}, {8, 10, 10, 1},
                        {9, 90, 90, 1}};
    for (const Row& r : rows) {
        c->gotoAndStop(r.frame);
        EXPECT_DOUBLE_EQ(m->x(), r.x) << "frame " << r.frame;
        EXPECT_DOUBLE_EQ(m->y(), r.y) << "frame " << r.frame;
        EXPECT_DOUBLE_EQ(m->alpha(), r.alpha) << "frame " << r.frame;
    }
}

TEST_F(Timeline, AChildThatCodeMovedOrHidIsNoLongerMovedByTheTimeline) {
    rt::Keyframe k1 = keyAt(1, 0, 0), k5 = keyAt(5, 100, 0);
    lib.define(clipSymbol("slide", 5, {}, {place("m", "dot", 1, 5, {k1, k5}), place("n", "dot", 1, 5, {k1, k5})}));
    auto c = mount("slide");
    c->stop();
    // Hiding is enough to take the whole object away from the timeline, its position included. On
    // frame 3 the keys would put m at 50, where n goes, but it stays at 0.
    c->childByName("m")->setVisible(false);
    c->gotoAndStop(3);
    EXPECT_FALSE(c->childByName("m")->visible()) << "hidden by code stays hidden";
    EXPECT_DOUBLE_EQ(c->childByName("m")->x(), 0);
    EXPECT_DOUBLE_EQ(c->childByName("n")->x(), 50) << "its untouched sibling still moves";
    c->gotoAndStop(5);
    EXPECT_FALSE(c->childByName("m")->visible()) << "for as long as it stays on its span";
}

TEST_F(Timeline, CodeAddedChildrenStayAboveAndTimelineChildrenKeepTheirDepth) {
    auto p = mount("parent");
    p->stop();
    auto extra = std::make_shared<rt::DisplayObject>();
    extra->setName("extra");
    p->addChild(extra);
    // Creates a while extra is already there. It must go in between b and extra, in the order of
    // the parent's placements, and not on top.
    p->gotoAndStop(3);
    ASSERT_EQ(p->numChildren(), 3);
    EXPECT_EQ(p->childAt(0)->name(), "b");
    EXPECT_EQ(p->childAt(1)->name(), "a");
    EXPECT_EQ(p->childAt(2)->name(), "extra");
}

TEST_F(Timeline, AClipBuiltOffStageRunsItsActionWhenItArrives) {
    auto p = lib.createClip("parent");
    p->stop();
    // Off the stage the playhead moves and the children are made, but the actions wait.
    p->gotoAndStop(4);
    // Puts a document on the stage for p to be added to.
    mount("kid");
    log.clear();
    stage->document()->addChild(p);
    // There is no "parent:1" entry: frames passed off the stage leave no actions behind. The
    // children follow in depth order, b before a.
    EXPECT_EQ(log, (std::vector<std::string>{"parent:4", "kid:1 b", "kid:1 a"}))
        << "one action for the frame it is on when it arrives, before its children's";
}

}  // namespace
