#include "events.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "game/play/game_screen.h"
#include "game/play/view_table.h"
#include "game/room/lens_puzzle.h"
#include "invariants.h"
#include "parts.h"
#include "runtime/field_value.h"
#include "runtime/text_field.h"

namespace randomplay {

namespace {

enum class Where { Shell, Play, Over };

enum class Kind {
    TapPart,
    TapViewPart,
    TapPoint,
    Swipe,
    DragIcon,
    DropOnTarget,
    HoldArrow,
    TypeDigits,
    FollowLens,
    Back,
    AwayAndBack,
    Resize,
    Wait
};

// How often each event comes, by where the game stands.
struct EventRow {
    Kind kind;
    double shell, play, over;
};
const EventRow kEvents[] = {
    {.kind = Kind::TapPart, .shell = 10, .play = 9, .over = 9},
    {.kind = Kind::TapViewPart, .shell = 0, .play = 3, .over = 0},
    {.kind = Kind::TapPoint, .shell = 2, .play = 1.5, .over = 2},
    {.kind = Kind::Swipe, .shell = 0.5, .play = 1.5, .over = 1},
    {.kind = Kind::DragIcon, .shell = 0, .play = 3, .over = 0.5},
    {.kind = Kind::DropOnTarget, .shell = 0, .play = 4, .over = 0},
    {.kind = Kind::HoldArrow, .shell = 0, .play = 1.5, .over = 0.5},
    {.kind = Kind::TypeDigits, .shell = 0, .play = 5, .over = 0.5},
    {.kind = Kind::FollowLens, .shell = 0, .play = 5, .over = 0},
    {.kind = Kind::Back, .shell = 1, .play = 0.5, .over = 1.5},
    {.kind = Kind::AwayAndBack, .shell = 0.5, .play = 0.4, .over = 1.2},
    {.kind = Kind::Resize, .shell = 0.2, .play = 0.2, .over = 0.2},
    {.kind = Kind::Wait, .shell = 3, .play = 3, .over = 3},
};

// Parts tapped more often than the rest (1): the ways into the play screen
// and the overlays; the exit button less, as it ends the app.
struct PartWeight {
    const char* name;
    double weight;
};
const PartWeight kPartWeights[] = {
    {.name = "playbtn", .weight = 12}, {.name = "skipbtn", .weight = 12},   {.name = "helpBut", .weight = 1},
    {.name = "wthrwMc", .weight = 4},  {.name = "mgame", .weight = 3},      {.name = "instMc", .weight = 3},
    {.name = "musicMc", .weight = 2},  {.name = "wclsBtn", .weight = 3},    {.name = "clsBtn", .weight = 2},
    {.name = "closeBtn", .weight = 3}, {.name = "conBtn", .weight = 4},     {.name = "Larrow", .weight = 2},
    {.name = "Rarrow", .weight = 2},   {.name = "exitBtn", .weight = 0.05}, {.name = "QuitBtn", .weight = 0.5},
};

// The room's parts in the views, and the held items that open an inspect
// view, come up more often than the shell's other parts.
constexpr double kRoomPartWeight = 3, kInspectIconWeight = 3;

double partWeight(const Part& part) {
    const std::string& name = part.object->name();
    for (const PartWeight& w : kPartWeights)
        if (name == w.name) return w.weight;
    if (part.path.find(".v_") != std::string::npos) return kRoomPartWeight;
    if (part.path.find(".speedControl.") != std::string::npos && game::inspectByItem(name)) return kInspectIconWeight;
    return 1;
}

// Phone screens, landscape and one portrait.
struct Size {
    int width, height;
};
const Size kSizes[] = {{800, 480}, {854, 480}, {960, 540},  {1280, 720},
                       {640, 360}, {480, 320}, {1024, 768}, {480, 800}};

double isBarArrow(const Part& part) {
    const std::string& name = part.object->name();
    return name == "Larrow" || name == "Rarrow" ? 1 : 0;
}

// The lens chase of f14 while it runs: the path of its lens.
std::optional<std::string> runningLens(const PlaySession& s) {
    game::GameScreen* gs = s.games();
    rt::DisplayObject* content = gs ? gs->viewContent() : nullptr;
    static const std::string kPuzzle = "box1.box.puzMc";
    auto* puzzle = content ? dynamic_cast<game::LensPuzzle*>(content->findPath(kPuzzle)) : nullptr;
    if (!puzzle || !puzzle->running()) return std::nullopt;
    return "gameAll.games." + content->name() + "." + kPuzzle + ".lens";
}

// An input field has the focus (the digit lock's windows).
bool typingFocus(const PlaySession& s) {
    rt::TextField* f = s.stage().focus();
    return f && f->isInput();
}

Where whereOf(const PlaySession& s) {
    if (!s.games()) return Where::Shell;
    return surfacesShowing(s).empty() ? Where::Play : Where::Over;
}

// A random index, each as likely as its weight; nothing when all weigh 0.
std::optional<size_t> weightedPick(const std::vector<double>& weights, rt::Random& rng) {
    double total = 0;
    for (double w : weights) total += w;
    if (total <= 0) return std::nullopt;
    double r = rng.next() * total;
    std::optional<size_t> last;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0) continue;
        if (r < weights[i]) return i;
        r -= weights[i];
        last = i;
    }
    return last;  // rounding left r at the very end
}

std::string at(rt::Point p) { return "@" + rt::formatNumber(p.x) + "," + rt::formatNumber(p.y); }

class Builder {
public:
    Builder(const PlaySession& s, rt::Random& rng) : s_(s), rng_(rng) {}

    std::optional<Event> make(Kind k) {
        switch (k) {
            case Kind::TapPart:
                return tapPart(partWeight);
            case Kind::TapViewPart:
                return tapViewPart();
            case Kind::TapPoint:
                return Event{"tap a point", "tap " + at(anyPoint()) + "\n"};
            case Kind::Swipe:
                return swipe();
            case Kind::DragIcon:
                return drag(false);
            case Kind::DropOnTarget:
                return drag(true);
            case Kind::HoldArrow:
                return holdArrow();
            case Kind::TypeDigits:
                return typeDigits();
            case Kind::FollowLens:
                return followLens();
            case Kind::Back:
                return Event{"BACK", "key back\n"};
            case Kind::AwayAndBack:
                return Event{"to the background and back", "background\n" + wait() + "foreground\n"};
            case Kind::Resize: {
                const Size& z = kSizes[rng_.below(int(std::size(kSizes)))];
                return Event{"resize", "resize " + std::to_string(z.width) + " " + std::to_string(z.height) + "\n"};
            }
            case Kind::Wait:
                return Event{"wait", wait()};
        }
        return std::nullopt;
    }

private:
    double uniform(double a, double b) { return a + (b - a) * rng_.next(); }
    bool chance(double p) { return rng_.next() < p; }

    rt::Point clampToStage(rt::Point p) const {
        return {std::clamp(std::floor(p.x), 0.0, double(s_.stage().width() - 1)),
                std::clamp(std::floor(p.y), 0.0, double(s_.stage().height() - 1))};
    }
    rt::Point anyPoint() { return clampToStage({uniform(0, s_.stage().width()), uniform(0, s_.stage().height())}); }

    // From one frame to 3 s: whole frames, whole milliseconds (landing
    // anywhere within a frame), or a long pause.
    std::string wait() {
        switch (rng_.below(4)) {
            case 0:
                return "wait 1f\n";
            case 1:
                return "wait " + std::to_string(1 + rng_.below(30)) + "f\n";
            case 2:
                return "wait " + std::to_string(1 + rng_.below(700)) + "ms\n";
            default:
                return "wait " + std::to_string(700 + rng_.below(2301)) + "ms\n";
        }
    }

    // A weighted part that a finger reaches now.
    std::optional<std::pair<Part, rt::Point>> pickPart(const std::vector<Part>& parts,
                                                       const std::function<double(const Part&)>& weigh) {
        std::vector<double> weights;
        for (const Part& p : parts) weights.push_back(weigh(p));
        while (std::optional<size_t> i = weightedPick(weights, rng_)) {
            if (auto p = reachablePoint(s_.stage(), *parts[*i].object, rng_)) return std::pair{parts[*i], *p};
            weights[*i] = 0;  // covered or off the stage
        }
        return std::nullopt;
    }

    std::optional<Event> tapPart(const std::function<double(const Part&)>& weigh) {
        auto hit = pickPart(tappableParts(s_), weigh);
        if (!hit) return std::nullopt;
        return Event{"tap " + hit->first.path, "tap " + at(hit->second) + "\n"};
    }

    // Any named part of the view that draws, armed or not: a control that
    // has done its work, a board, a picture.
    // Where no finger reaches it (covered, a mirror), its middle.
    std::optional<Event> tapViewPart() {
        std::vector<Part> parts = viewParts(s_);
        if (parts.empty()) return std::nullopt;
        const Part& part = parts[size_t(rng_.below(int(parts.size())))];
        std::optional<rt::Point> p = reachablePoint(s_.stage(), *part.object, rng_);
        rt::Point point = p ? *p : clampToStage(middleOf(*part.object));
        return Event{"tap " + part.path, "tap " + at(point) + "\n"};
    }

    // Digits into the field that has the focus, now and then a tab, a
    // backspace or an enter between them.
    std::optional<Event> typeDigits() {
        if (!typingFocus(s_)) return std::nullopt;
        std::string lines;
        int n = 1 + rng_.below(4);
        for (int i = 0; i < n; ++i) {
            if (chance(0.15)) {
                static const char* const keys[] = {"key tab\n", "key backspace\n", "key enter\n"};
                lines += keys[rng_.below(3)];
                continue;
            }
            lines += "type " + std::to_string(rng_.below(10)) + "\n";
            if (chance(0.3)) lines += wait();
        }
        return Event{"type digits", lines};
    }

    // A finger put on the wandering lens and kept on it for a while (the
    // runner moves it with the lens), then lifted.
    std::optional<Event> followLens() {
        std::optional<std::string> lens = runningLens(s_);
        if (!lens) return std::nullopt;
        int frames = chance(0.5) ? 5 + rng_.below(30) : 35 + rng_.below(40);
        return Event{"follow the lens", "follow " + *lens + " " + std::to_string(frames) + "f\n"};
    }

    // Input that lands in the same frame as the release before it: a bar
    // arrow, any part, any point, or BACK.
    std::string sameFrame() {
        if (!chance(0.5)) return "";
        int k = rng_.below(4);
        if (k == 0)
            if (auto arrow = tapPart(isBarArrow)) return arrow->lines;
        if (k <= 1)
            if (auto part = tapPart(partWeight)) return part->lines;
        if (k <= 2) return "tap " + at(anyPoint()) + "\n";
        return "key back\n";
    }

    // Just before a display frame: a timer due a millisecond after the
    // release then comes after that frame.
    std::string releaseTiming() {
        switch (rng_.below(3)) {
            case 0:
                return "";
            case 1:
                return "wait 1f\nwait 33ms\n";
            default:
                return "wait " + std::to_string(1 + rng_.below(60)) + "ms\n";
        }
    }

    std::optional<Event> swipe() {
        rt::Point from = anyPoint();
        double len = uniform(160, 420);
        const rt::Point dirs[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        rt::Point d = chance(0.8) ? dirs[rng_.below(4)] : rt::Point{uniform(-1, 1), uniform(-1, 1)};
        rt::Point to = clampToStage({from.x + d.x * len + uniform(-30, 30), from.y + d.y * len + uniform(-30, 30)});
        return Event{"swipe", "swipe " + at(from) + " " + at(to) + "\n"};
    }

    // A held icon pressed and carried, frame by frame, to a random point or
    // onto a drop target of the view, and let go.
    std::optional<Event> drag(bool ontoTarget) {
        std::vector<Part> icons = barIcons(s_);
        if (icons.empty()) return std::nullopt;
        // Onto a target, mostly an item that one of the view's drop rules takes.
        std::vector<std::string> taken = ontoTarget ? itemsTakenHere(s_) : std::vector<std::string>{};
        auto weigh = [&taken](const Part& p) {
            return std::find(taken.begin(), taken.end(), p.object->name()) != taken.end() ? 8.0 : 1.0;
        };
        auto grab = pickPart(icons, weigh);
        if (!grab) return std::nullopt;
        rt::Point from = grab->second, to = anyPoint();
        if (ontoTarget) {
            std::vector<rt::Point> targets = dropTargets(s_);
            if (targets.empty()) return std::nullopt;
            // The icon's middle onto the target's: the finger keeps its offset from it.
            rt::Point t = targets[size_t(rng_.below(int(targets.size())))];
            rt::Point mid = middleOf(*grab->first.object);
            to = clampToStage({t.x + from.x - mid.x + uniform(-8, 8), t.y + from.y - mid.y + uniform(-8, 8)});
        }
        std::string lines = "press " + at(from) + "\n";
        int moves = 1 + rng_.below(8);
        for (int i = 1; i <= moves; ++i) {
            double f = double(i) / moves;
            rt::Point p = i == moves ? to
                                     : clampToStage({from.x + (to.x - from.x) * f + uniform(-20, 20),
                                                     from.y + (to.y - from.y) * f + uniform(-20, 20)});
            lines += (chance(0.8) ? std::string("wait 1f\n") : wait()) + "move " + at(p) + "\n";
        }
        lines += releaseTiming() + "release " + at(to) + "\n" + sameFrame();
        return Event{(ontoTarget ? "drop " : "drag ") + grab->first.path, lines};
    }

    // A bar arrow pressed, held for a while and let go, wherever the finger is then.
    std::optional<Event> holdArrow() {
        auto arrow = pickPart(tappableParts(s_), isBarArrow);
        if (!arrow) return std::nullopt;
        rt::Point up = chance(0.5) ? arrow->second : anyPoint();
        std::string lines = "press " + at(arrow->second) + "\n" + wait() + "release " + at(up) + "\n" + sameFrame();
        return Event{"hold " + arrow->first.path, lines};
    }

    const PlaySession& s_;
    rt::Random& rng_;
};

}  // namespace

Event EventMaker::next(const PlaySession& session) {
    Where where = whereOf(session);
    Builder build(session, rng_);
    std::vector<double> weights;
    for (const EventRow& row : kEvents)
        weights.push_back(where == Where::Shell ? row.shell : where == Where::Play ? row.play : row.over);
    while (std::optional<size_t> i = weightedPick(weights, rng_)) {
        if (auto e = build.make(kEvents[*i].kind)) return *e;
        weights[*i] = 0;  // not possible now (no icon, no arrow, nothing reachable)
    }
    return Event{"wait", "wait 1f\n"};
}

}  // namespace randomplay
