// Carries out a parsed script against a stage: time, input, snapshots, prints.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "runtime/function.h"
#include "runtime/stage.h"
#include "script.h"

namespace runner {

struct RunnerHooks {
    // Called after every step of virtual time, so the host can deliver network
    // results and player events between frames.
    rt::Function<void(double nowMs)> pump;
    // Called after every step of time and every input command (the trace's field watch).
    rt::Function<void()> afterStep;
    // Writes the stage as a PNG; false with a reason on failure.
    rt::Function<bool(const std::string& file, std::string& error)> snapshot;
    // Each command carried out, with every object it named replaced by the
    // stage point it acted on ("tap @412,300"), so that the same input can be
    // played on a host that knows no paths.
    rt::Function<void(const std::string& line)> resolved;
    // Sets a progress flag; false with a reason when it cannot be set now.
    rt::Function<bool(const std::string& name, bool value, std::string& error)> setFlag;
};

class ScriptRunner {
public:
    ScriptRunner(rt::Stage& stage, RunnerHooks hooks, std::ostream& out);

    // Runs the commands in order; stops at the first one that cannot be carried
    // out and describes it in `error`.
    bool run(const std::vector<Command>& commands, ParseError& error);

    // "PATH.property" or a game field; false with a reason when it names nothing.
    bool evaluate(const std::string& expr, std::string& value, std::string& error) const;

    // Steps used by drags and swipes: how many moves, one display frame apart.
    static constexpr int kDragSteps = 8;
    static constexpr int kSwipeSteps = 6;
    // Frames a following finger stays on after its object went.
    static constexpr int kFollowLinger = 6;

private:
    bool execute(const Command& c, std::string& error);
    bool carryOut(const Command& c, std::string& error, rt::Point& p, rt::Point& q);
    // Where a pointer command acts. A press must reach the named object
    // (`mustReach`); a drop only has to land over it.
    bool resolvePoint(const Target& t, rt::Point& out, std::string& error, bool mustReach = true) const;
    rt::DisplayObject* resolvePath(const std::string& path) const;
    void waitMs(double ms);
    void waitFrames(int n);
    void stroke(rt::Point from, rt::Point to, int steps);

    rt::Stage& stage_;
    RunnerHooks hooks_;
    std::ostream& out_;
    static constexpr int kTouchId = 1;
};

}  // namespace runner
