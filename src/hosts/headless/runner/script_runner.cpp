/*
 * Plays a parsed script against a stage, one command at a time, in virtual time. run() hands each
 * command to execute(), which lets carryOut() do the work and then reports it through the resolved
 * hook with paths turned into points. Taps, presses, drags and follows find their points in
 * resolvePoint(), which refuses what a finger could not touch. Time moves only in waitMs() and
 * waitFrames(), so the host's hooks run between frames. Pointer commands share one touch id, so a
 * press stays down until a later command lifts it.
 */
#include "script_runner.h"

#include <cmath>
#include <exception>

#include "runtime/clip.h"
#include "runtime/text_field.h"

namespace runner {

ScriptRunner::ScriptRunner(rt::Stage& stage, RunnerHooks hooks, std::ostream& out)
    : stage_(stage), hooks_(std::move(hooks)), out_(out) {}

bool ScriptRunner::run(const std::vector<Command>& commands, ParseError& error) {
    for (const Command& c : commands) {
        std::string why;
        bool ok = false;
        try {
            ok = execute(c, why);
            // A wait has already called this after each of its own steps, so it runs once more
            // here: wait 3f gives four calls.
            if (ok && hooks_.afterStep) hooks_.afterStep();
        } catch (const std::exception& e) {
            why = std::string("the game failed: ") + e.what();
        }
        if (!ok) {
            error.line = c.line;
            error.message = why;
            return false;
        }
    }
    return true;
}

// The end time is fixed first, in whole microseconds, so the steps cannot drift. From 0, with a
// frame due at 16,667 us, a 20 ms wait steps 16,667 and then 3,333 us.
void ScriptRunner::waitMs(double ms) {
    // Step to each display frame in turn so the host is pumped between frames.
    std::int64_t target = stage_.nowUs() + std::int64_t(std::llround(ms * 1000.0));
    while (stage_.nowUs() < target) {
        // The loop relies on the next frame being later than now, or time would stand still.
        stage_.advanceUs(std::min(target, stage_.nextFrameUs()) - stage_.nowUs());
        if (hooks_.pump) hooks_.pump(stage_.now());
        if (hooks_.afterStep) hooks_.afterStep();
    }
}

void ScriptRunner::waitFrames(int n) {
    for (int i = 0; i < n; ++i) {
        stage_.advanceFrames(1);
        if (hooks_.pump) hooks_.pump(stage_.now());
        if (hooks_.afterStep) hooks_.afterStep();
    }
}

// Presses, holds for one frame, then moves in equal parts with a frame after each, so a stroke
// takes steps + 1 frames: a drag of 8 steps takes 9. From x 0 to 80 it moves to 10, 20 and so on
// up to 80, where it lifts.
void ScriptRunner::stroke(rt::Point from, rt::Point to, int steps) {
    stage_.pointerDown(kTouchId, from);
    waitFrames(1);
    for (int i = 1; i <= steps; ++i) {
        double t = double(i) / steps;
        stage_.pointerMove(kTouchId, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        waitFrames(1);
    }
    stage_.pointerUp(kTouchId, to);
}

// The document's own name gives the document itself; another path is looked up from the document.
// Null also covers an empty stage.
rt::DisplayObject* ScriptRunner::resolvePath(const std::string& path) const {
    rt::DisplayObject* doc = stage_.document();
    if (!doc) return nullptr;
    if (path == doc->name()) return doc;
    return doc->findPath(path);
}

// On failure out may still have been written, for instance with a middle that lies off the stage,
// so callers must use it only when the result is true.
bool ScriptRunner::resolvePoint(const Target& t, rt::Point& out, std::string& error, bool mustReach) const {
    // The right and bottom edges are outside: on a stage 640 wide, x = 639.5 is in and 640 is out.
    auto onStage = [this](rt::Point p) { return p.x >= 0 && p.y >= 0 && p.x < stage_.width() && p.y < stage_.height(); };
    if (t.isPoint) {
        out = t.point;
        if (onStage(out)) return true;
        error = "point outside the stage: @" + rt::formatNumber(out.x) + "," + rt::formatNumber(out.y);
        return false;
    }
    rt::DisplayObject* o = resolvePath(t.path);
    if (!o) {
        error = "no such object: " + t.path;
        return false;
    }
    for (const rt::DisplayObject* p = o; p; p = p->parent()) {
        if (!p->visible()) {
            error = "object not visible: " + t.path;
            return false;
        }
    }
    if (!o->onStage()) {
        error = "object not on the stage: " + t.path;
        return false;
    }
    rt::Rect b = o->bounds(nullptr);
    if (b.width <= 0 && b.height <= 0) {
        error = "object has nothing drawn: " + t.path;
        return false;
    }
    out = {b.x + b.width / 2, b.y + b.height / 2};
    // A finger cannot reach what is parked off the screen.
    if (!onStage(out)) {
        error = "object off the stage: " + t.path;
        return false;
    }
    // A drag's end and the later frames of a follow stop here, since something may lie over them.
    if (!mustReach) return true;
    // Where a finger lands on it: its middle, else the nearest point of its
    // drawing that a press reaches (a ring's middle is a hole); nothing
    // reachable means something covers it.
    auto reaches = [&](rt::Point p) {
        // The press may hit a part inside the named object, so the hit's ancestors are searched
        // for it too.
        for (rt::DisplayObject* hit = stage_.targetAt(p); hit; hit = hit->parent())
            if (hit == o) return true;
        return false;
    };
    if (reaches(out)) return true;
    const rt::Point middle = out;
    // Tries circles 2 units apart around the middle, 16 directions each, nearest first. With a
    // hole of radius 9, the circles at 2 to 8 miss and the first hit is at radius 10, straight to
    // the right. The radius stays below the longer side, so a 40 by 10 object gets at most 19
    // circles, or 304 points.
    for (double r = 2; r < std::max(b.width, b.height); r += 2)
        for (int k = 0; k < 16; ++k) {
            rt::Point p{middle.x + r * std::cos(k * M_PI / 8), middle.y + r * std::sin(k * M_PI / 8)};
            if (onStage(p) && reaches(p)) {
                out = p;
                return true;
            }
        }
    // Null when a press at the middle reaches nothing; the message then names no cover.
    rt::DisplayObject* cover = stage_.targetAt(middle);
    error = "object covered: " + t.path + (cover ? " (a press there reaches " + cover->name() + ")" : "");
    return false;
}

namespace {

std::string at(rt::Point p) { return "@" + rt::formatNumber(p.x) + "," + rt::formatNumber(p.y); }

// The command as a line of the language, its targets as points.
std::string pointLine(const Command& c, rt::Point p, rt::Point q) {
    switch (c.kind) {
        case CommandKind::WaitMs: return "wait " + rt::formatNumber(c.amount) + "ms";
        case CommandKind::WaitFrames: return "wait " + rt::formatNumber(c.amount) + "f";
        case CommandKind::Tap: return "tap " + at(p);
        case CommandKind::Press: return "press " + at(p);
        case CommandKind::Move: return "move " + at(c.from.point);
        case CommandKind::Release: return "release " + at(c.from.point);
        case CommandKind::Drag: return "drag " + at(p) + " to " + at(q);
        case CommandKind::Swipe: return "swipe " + at(c.from.point) + " " + at(c.to.point);
        case CommandKind::Follow: return "";  // written step by step as it is carried out
        case CommandKind::KeyBack: return "key back";
        case CommandKind::KeyTab: return "key tab";
        case CommandKind::KeyBackspace: return "key backspace";
        case CommandKind::KeyEnter: return "key enter";
        case CommandKind::Type: return "type " + c.text;
        case CommandKind::Background: return "background";
        case CommandKind::Foreground: return "foreground";
        case CommandKind::Resize: return "resize " + std::to_string(c.width) + " " + std::to_string(c.height);
        case CommandKind::Snapshot: return "snapshot " + c.text;
        case CommandKind::Print: return "print " + c.text;
        case CommandKind::SetFlag: return "set MyVar." + c.text + (c.amount != 0 ? " true" : " false");
    }
    return "";
}

}  // namespace

bool ScriptRunner::execute(const Command& c, std::string& error) {
    rt::Point p, q;
    if (!carryOut(c, error, p, q)) return false;
    // Reported only after success, so a refused command leaves no line behind. A follow has
    // written its own lines by now.
    if (hooks_.resolved && c.kind != CommandKind::Follow) hooks_.resolved(pointLine(c, p, q));
    return true;
}

// Sets p, and for a drag q, to the points acted on, so that execute() can report them.
bool ScriptRunner::carryOut(const Command& c, std::string& error, rt::Point& p, rt::Point& q) {
    switch (c.kind) {
        case CommandKind::WaitMs: waitMs(c.amount); return true;
        case CommandKind::WaitFrames: waitFrames(int(c.amount)); return true;
        case CommandKind::Tap:
            if (!resolvePoint(c.from, p, error)) return false;
            stage_.pointerDown(kTouchId, p);
            stage_.pointerUp(kTouchId, p);
            return true;
        case CommandKind::Press:
            if (!resolvePoint(c.from, p, error)) return false;
            stage_.pointerDown(kTouchId, p);
            return true;
        case CommandKind::Move: stage_.pointerMove(kTouchId, c.from.point); return true;
        case CommandKind::Release: stage_.pointerUp(kTouchId, c.from.point); return true;
        case CommandKind::Drag:
            // Both ends are resolved before the finger goes down, so a failed drag sends no input.
            // The end is fixed from then on, even if its target moves during the stroke.
            if (!resolvePoint(c.from, p, error) || !resolvePoint(c.to, q, error, false)) return false;
            stroke(p, q, kDragSteps);
            return true;
        case CommandKind::Swipe: stroke(c.from.point, c.to.point, kSwipeSteps); return true;
        // With 2f and an object that stays, the lines are press, wait 1f, move, wait 1f, move,
        // release. If it goes in the second frame, six more waits replace the last move, and the
        // release is at the first move's point.
        case CommandKind::Follow: {
            // In the points file: the press, a move each frame, the lift.
            auto emit = [this](const std::string& line) {
                if (hooks_.resolved) hooks_.resolved(line);
            };
            if (!resolvePoint(c.from, p, error)) return false;
            stage_.pointerDown(kTouchId, p);
            emit("press " + at(p));
            for (int i = 0; i < int(c.amount); ++i) {
                // The frame runs first, so the object is looked up where that frame left it.
                waitFrames(1);
                emit("wait 1f");
                std::string gone;
                // Read into q, so p keeps the last good point for the lift. The reason is dropped:
                // a vanished object ends the follow without failing the script.
                if (!resolvePoint(c.from, q, gone, false)) {
                    // It went: the finger stays a few frames where it was, then lifts,
                    // so that a host a frame or two behind sees it go too.
                    for (int k = 0; k < kFollowLinger; ++k) {
                        waitFrames(1);
                        emit("wait 1f");
                    }
                    break;
                }
                stage_.pointerMove(kTouchId, q);
                emit("move " + at(q));
                p = q;
            }
            stage_.pointerUp(kTouchId, p);
            emit("release " + at(p));
            return true;
        }
        case CommandKind::KeyBack: stage_.keyDown(rt::Key::Back); return true;
        case CommandKind::KeyTab: stage_.keyDown(rt::Key::Tab); return true;
        case CommandKind::KeyBackspace: stage_.keyDown(rt::Key::Backspace); return true;
        case CommandKind::KeyEnter: stage_.keyDown(rt::Key::Enter); return true;
        case CommandKind::Type:
            for (char32_t ch : rt::decodeUtf8(c.text)) stage_.keyDown(rt::Key::Character, ch);
            return true;
        case CommandKind::Background: stage_.setActive(false); return true;
        case CommandKind::Foreground: stage_.setActive(true); return true;
        case CommandKind::Resize: stage_.resize(c.width, c.height); return true;
        case CommandKind::Snapshot:
            if (!hooks_.snapshot) {
                error = "snapshots are not available in this host";
                return false;
            }
            return hooks_.snapshot(c.text, error);
        case CommandKind::SetFlag:
            if (!hooks_.setFlag) {
                error = "flags cannot be set in this host";
                return false;
            }
            return hooks_.setFlag(c.text, c.amount != 0, error);
        case CommandKind::Print: {
            std::string value;
            if (!evaluate(c.text, value, error)) return false;
            out_ << c.text << " = " << value << "\n";
            return true;
        }
    }
    error = "unhandled command";
    return false;
}

namespace {

// Display properties every object answers by name.
bool displayProperty(const rt::DisplayObject& o, const std::string& prop, rt::FieldValue& v) {
    // The kind is tested first because static_cast checks nothing itself. Clip and text names need
    // the matching pointer, so currentFrame on a text field counts as unknown.
    const rt::Clip* clip = o.kind() == rt::ObjectKind::Clip ? static_cast<const rt::Clip*>(&o) : nullptr;
    const rt::TextField* text = o.kind() == rt::ObjectKind::Text ? static_cast<const rt::TextField*>(&o) : nullptr;
    if (prop == "visible") v = o.visible();
    else if (prop == "x") v = o.x();
    else if (prop == "y") v = o.y();
    else if (prop == "alpha") v = o.alpha();
    else if (prop == "scaleX") v = o.scaleX();
    else if (prop == "scaleY") v = o.scaleY();
    else if (prop == "rotation") v = o.rotation();
    else if (prop == "numChildren") v = o.numChildren();
    else if (prop == "name") v = o.name();
    else if (prop == "currentFrame" && clip) v = clip->currentFrame();
    else if (prop == "totalFrames" && clip) v = clip->totalFrames();
    else if (prop == "currentLabel" && clip) v = clip->currentLabel();
    else if (prop == "isPlaying" && clip) v = clip->isPlaying();
    else if (prop == "text" && text) v = text->text();
    else return false;
    return true;
}

}  // namespace

// Tries the whole expression as a document field, then without its MyVar. prefix, and last as an
// object path with a property. The object may be hidden or covered, as resolvePoint() is not
// involved.
bool ScriptRunner::evaluate(const std::string& expr, std::string& value, std::string& error) const {
    rt::DisplayObject* doc = stage_.document();
    if (!doc) {
        error = "nothing is on the stage";
        return false;
    }
    // A field of the document itself ("netStatus", "key1_taken", also written "MyVar.key1_taken").
    if (auto f = doc->field(expr)) {
        value = f->format();
        return true;
    }
    static const std::string kRecord = "MyVar.";
    if (expr.compare(0, kRecord.size(), kRecord) == 0) {
        if (auto f = doc->field(expr.substr(kRecord.size()))) {
            value = f->format();
            return true;
        }
    }
    // Splits at the last dot: gameAll.games.x gives the path gameAll.games and the property x.
    // With no dot, or the last one at either end, a part would be missing.
    size_t dot = expr.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == expr.size()) {
        error = "no such field: " + expr;
        return false;
    }
    std::string path = expr.substr(0, dot), prop = expr.substr(dot + 1);
    rt::DisplayObject* o = resolvePath(path);
    if (!o) {
        error = "no such object: " + path;
        return false;
    }
    rt::FieldValue v;
    // The object's own field comes first, so a field called x hides the display property x.
    if (auto f = o->field(prop)) {
        value = f->format();
        return true;
    }
    if (displayProperty(*o, prop, v)) {
        value = v.format();
        return true;
    }
    error = "no property \"" + prop + "\" on " + path;
    return false;
}

}  // namespace runner
