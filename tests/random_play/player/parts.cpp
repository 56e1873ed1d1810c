/*
 * Lists what a finger could touch or drop onto, read afresh from the display tree and the drop
 * rules on each call. One walk gathers input-taking parts from the whole document, the other
 * gathers drawn parts of the current view; both build dotted paths on the way down. Neither asks
 * what covers a part: reachablePoint does, through the stage's hit test. Part holds a raw pointer,
 * so a list must not outlive the objects it names.
 */
#include "parts.h"

#include "game/play/drop_rules.h"
#include "game/play/game_screen.h"
#include "runtime/text_field.h"

namespace randomplay {

namespace {

bool isInputField(const rt::DisplayObject& o) {
    return o.kind() == rt::ObjectKind::Text && static_cast<const rt::TextField&>(o).isInput();
}

// The document comes in with an empty path and is not listed itself; its children's paths start at
// their own names, so "gameAll" leads to "gameAll.games". A hidden object ends the walk for its
// whole branch.
void collect(rt::DisplayObject& o, const std::string& path, std::vector<Part>& out) {
    if (!o.visible()) return;
    bool takesInput = o.buttonMode() || o.hasEventListener(rt::EventType::Tap) ||
                      o.hasEventListener(rt::EventType::Press) || isInputField(o);
    if (takesInput && !path.empty() && !o.name().empty()) out.push_back({&o, path});
    if (!o.mouseChildren()) return;  // nothing below it takes a press
    for (const rt::DisplayObjectPtr& c : o.children())
        collect(*c, path.empty() ? c->name() : path + "." + c->name(), out);
}

bool onStage(const rt::Stage& stage, rt::Point p) {
    return p.x >= 0 && p.y >= 0 && p.x < stage.width() && p.y < stage.height();
}

// The hit may be a child drawn inside the part, so the walk goes up the parents: a press on the
// child counts as reaching the part.
bool reaches(const rt::Stage& stage, const rt::DisplayObject& part, rt::Point p) {
    if (!onStage(stage, p)) return false;
    for (const rt::DisplayObject* hit = stage.targetAt(p); hit; hit = hit->parent())
        if (hit == &part) return true;
    return false;
}

}  // namespace

rt::Point middleOf(const rt::DisplayObject& o) {
    rt::Rect b = o.bounds(nullptr);
    return {b.x + b.width / 2, b.y + b.height / 2};
}

std::vector<Part> tappableParts(const PlaySession& session) {
    std::vector<Part> out;
    if (rt::DisplayObject* doc = session.stage().document()) collect(*doc, "", out);
    return out;
}

namespace {
// Here an unnamed child ends its branch, while collect goes on through it.
void collectNamed(rt::DisplayObject& o, const std::string& path, std::vector<Part>& out) {
    if (!o.visible()) return;
    if (!o.name().empty()) {
        rt::Rect b = o.bounds(nullptr);
        if (b.width > 0 || b.height > 0) out.push_back({&o, path});
    }
    for (const rt::DisplayObjectPtr& c : o.children())
        if (!c->name().empty()) collectNamed(*c, path + "." + c->name(), out);
}
}  // namespace

std::vector<Part> viewParts(const PlaySession& session) {
    std::vector<Part> out;
    game::GameScreen* gs = session.games();
    rt::DisplayObject* content = gs ? gs->viewContent() : nullptr;
    if (!content) return out;
    for (const rt::DisplayObjectPtr& c : content->children())
        if (!c->name().empty()) collectNamed(*c, "gameAll.games." + content->name() + "." + c->name(), out);
    return out;
}

std::optional<rt::Point> reachablePoint(const rt::Stage& stage, const rt::DisplayObject& part, rt::Random& rng) {
    if (!part.onStage()) return std::nullopt;
    rt::Point middle = middleOf(part);
    // Whole stage points, as a script writes them.
    auto whole = [](rt::Point p) { return rt::Point{std::floor(p.x), std::floor(p.y)}; };
    // The rounded point is the one tested, since rounding down could leave a thin part: a middle
    // of 10.5 becomes 10.
    if (reaches(stage, part, whole(middle))) return whole(middle);
    rt::Rect b = part.bounds(nullptr);
    // Draws from rng only when the middle fails, so the numbers used depend on what covers the
    // part. After eight misses a part with a small open corner may still be given up.
    for (int i = 0; i < 8; ++i) {
        rt::Point p = whole({b.x + rng.next() * b.width, b.y + rng.next() * b.height});
        if (reaches(stage, part, p)) return p;
    }
    return std::nullopt;
}

std::vector<Part> barIcons(const PlaySession& session) {
    std::vector<Part> out;
    game::GameScreen* gs = session.games();
    if (!gs) return out;
    // Slot 0 is passed over; icons are read from index 1.
    for (size_t i = 1; i < gs->andInvArray.size(); ++i) {
        rt::DisplayObject* ic = gs->andInvArray[i];
        if (ic && ic->visible()) out.push_back({ic, "gameAll.games.speedControl." + ic->name()});
    }
    return out;
}

std::vector<std::string> itemsTakenHere(const PlaySession& session) {
    std::vector<std::string> out;
    game::GameScreen* gs = session.games();
    if (!gs) return out;
    std::string view = gs->currentView();
    // An item named by two rules of the view appears twice.
    for (const game::DropRule& rule : game::dropRules())
        if (view == rule.view) out.insert(out.end(), rule.items.begin(), rule.items.end());
    return out;
}

std::vector<rt::Point> dropTargets(const PlaySession& session) {
    std::vector<rt::Point> out;
    game::GameScreen* gs = session.games();
    rt::Clip* box1 = gs ? gs->target() : nullptr;
    if (!box1) return out;
    std::string view = gs->currentView();
    for (const game::DropRule& rule : game::dropRules()) {
        if (view != rule.view) continue;
        std::vector<std::string> shapes;
        // An Areas rule has one shape per flag, numbered from 1: three flags give areaHitPath(1)
        // to areaHitPath(3).
        if (rule.kind == game::DropKind::Areas)
            for (size_t k = 1; k <= rule.flags.size(); ++k) shapes.push_back(game::areaHitPath(int(k)));
        else
            shapes.push_back(rule.hitShape);
        for (const std::string& path : shapes) {
            // An empty path means the target clip itself.
            rt::DisplayObject* hit = path.empty() ? box1 : box1->findPath(path);
            if (hit && hit->onStage()) out.push_back(middleOf(*hit));
        }
    }
    return out;
}

}  // namespace randomplay
