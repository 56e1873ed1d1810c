// What the classes do once a move or a view's showing sets them going: the
// frame actions of hosts, compartments and one-animation clips as their
// rows drive them, the hand-ons between views, the pickups. The player waits
// for every animation and timer to run to its end.
#include <stdexcept>

#include "game/play/view_table.h"
#include "game/room/boards.h"
#include "game/room/exit_door.h"
#include "game/room/hairpin.h"
#include "game/room/item_pictures.h"
#include "game/room/lens_puzzle.h"
#include "game/solver/model_builder.h"

namespace game::solver {

namespace {
constexpr int kMaxDepth = 4;  // views handing on to views

bool isMirror(const std::string& view, const std::string& symbol) {
    const ViewRow* v = viewByLabel(view);
    bool twin = hostBySymbol(symbol) || compartmentBySymbol(symbol) || animatedBySymbol(symbol);
    return v && v->kind == ViewKind::Wall && twin;
}
}  // namespace

Effects ModelBuilder::goTo(const std::string& view, int depth) const {
    if (depth > kMaxDepth) throw std::logic_error("views hand on to each other without end at " + view);
    Effects out{assign(m_.toView(view))};
    append(out, entry(view, depth + 1));
    return out;
}

// Back to the view an inspect view was opened from, which is forgotten
// before that view shows (a gap in its showing is outside the inspect view).
Effects ModelBuilder::returnToView(int depth) const {
    Effects out;
    for (const ViewRow& v : views()) {
        if (v.kind == ViewKind::Inspect) continue;
        Effects back{assign(returnTo(views()[0].label))};
        append(back, goTo(v.label, depth));
        out.push_back(branch(returnIs(v.label), back));
    }
    out.push_back(assign(returnTo(views()[0].label)));
    return out;
}

// A view shown: each object it places runs its frame-1 action, in the order
// they are placed, and what those set going.
Effects ModelBuilder::entry(const std::string& view, int depth) const {
    Effects out;
    for (const rt::Placement& p : def(viewSymbol(view)).placements) {
        if (p.from > 1) continue;
        bool mirror = isMirror(view, p.symbol);
        if (const HostRow* h = hostBySymbol(p.symbol)) {
            append(out, hostEntry(*h, mirror, depth));
        } else if (const AnimatedRow* r = animatedBySymbol(p.symbol)) {
            append(out, animatedEntry(*r, mirror, depth));
        } else if (p.symbol == kBeakerSymbol) {
            for (const AnimatedRow* child : animatedChildren(p.symbol))
                if (placedOn(p.symbol, std::string(child->symbol).substr(p.symbol.size() + 1), 1))
                    append(out, animatedEntry(*child, false, depth));
        } else if (p.symbol == kExitSymbol) {
            // The escape plays once and the congratulation screen follows.
            out.push_back(branch(flag(kExitOpensWhen), {assign({{m_.vars.won, true}})}));
        } else if (p.symbol == kHairpinSymbol) {
            const HairpinRules& r = hairpinRules();
            // Opened before but left before the pick reached the bar: it is given now.
            Cond given = held(r.pickIcon) || flag(r.pickUsed);
            out.push_back(branch(flag(r.opened) && !given, hairpinOpened(depth)));
        }
    }
    return out;
}

Effects ModelBuilder::hostEntry(const HostRow& h, bool mirror, int depth) const {
    Effects unsolved;
    if (const CodeLockRow* lock = codeLockBySymbol(h.symbol); lock && lock->confirmButton)
        unsolved.push_back(assign({lit(lock->solved, false)}));  // its code is set anew on every showing
    Effects afterOrNot;
    if (h.afterFrame > 0)
        afterOrNot.push_back(branch(hostSolved(h), hostAfter(h, mirror, depth), unsolved));
    else
        afterOrNot = unsolved;
    if (h.midFrame > 0) return {branch(flag(h.midFlag), hostMid(h, mirror, depth), afterOrNot)};
    return afterOrNot;
}

// The mid frame: on to the after frame when solved; otherwise its holder
// plays the intro once (the mirror's holder waits).
Effects ModelBuilder::hostMid(const HostRow& h, bool mirror, int depth) const {
    Effects holder;
    for (const rt::Placement& p : def(h.symbol).placements) {
        if (p.symbol != kLensHolderSymbol || h.midFrame < p.from || h.midFrame > p.to || mirror) continue;
        Flag seen = lensConstants().introSeen;
        holder.push_back(branch(!flag(seen), {assign({lit(seen, true)})}));
    }
    return {branch(hostSolved(h), hostAfter(h, mirror, depth), holder)};
}

Effects ModelBuilder::hostAfter(const HostRow& h, bool mirror, int depth) const {
    Effects out;
    if (h.setsOnAfter) out.push_back(assign({lit(h.setsOnAfter, true)}));
    std::string hosted = *h.hosted ? symbolAt(h.symbol, h.hosted, h.afterFrame) : "";
    if (const CompartmentRow* c = compartmentBySymbol(hosted)) {
        // Seen open before: straight to its open rest. Otherwise it opens now.
        if (h.secondStage)
            out.push_back(branch(flag(h.secondStage), compartmentRestOpen(*c), compartmentOpening(*c)));
        else
            append(out, compartmentOpening(*c));
    } else if (const AnimatedRow* r = animatedBySymbol(hosted)) {
        // Seen open before: at a3 at once; otherwise it plays there.
        if (h.secondStage)
            out.push_back(branch(flag(h.secondStage), animatedRest(*r, mirror, depth, false),
                                 animatedRest(*r, mirror, depth, true)));
        else
            append(out, animatedRest(*r, mirror, depth, true));
    }
    // Parts revealed once rest at once; before that they play side by side and
    // rest in the same frame, after one gap.
    std::vector<const AnimatedRow*> parts;
    for (const char* part : h.revealedParts)
        if (const AnimatedRow* r = animatedBySymbol(symbolAt(h.symbol, part, h.afterFrame))) parts.push_back(r);
    Effects partsRest, partsPlay;
    for (const AnimatedRow* r : parts) append(partsRest, animatedRest(*r, mirror, depth, false));
    if (!parts.empty()) partsPlay.push_back(gapHere());
    append(partsPlay, partsRest);
    if (h.revealedBy) {
        Effects revealed;
        if (h.setsOnRevealed) revealed.push_back(assign({lit(h.setsOnRevealed, true)}));
        append(revealed, partsRest);
        out.push_back(branch(flag(h.revealedBy), revealed, partsPlay));
    } else {
        append(out, partsPlay);
    }
    return out;
}

Effects ModelBuilder::animatedEntry(const AnimatedRow& r, bool mirror, int depth) const {
    if (r.entry == Entry::Hosted) return {};
    Effects notDone;
    if (r.entry == Entry::PlayOnce) notDone = animatedRest(r, mirror, depth, true);  // plays through
    if (!r.done) return notDone;
    return {branch(flag(r.done), animatedRest(r, mirror, depth, false), notDone)};
}

// The resting frame: its flag, its items offered, then the hand-on to a view
// (never from a mirror) or to the parent's frame. Played there, it passes the
// frame before its rest, where the lock is given back (a mirror takes none);
// a hand-on after a delay is a timer that takes no lock.
Effects ModelBuilder::animatedRest(const AnimatedRow& r, bool mirror, int depth, bool played) const {
    Effects out;
    const StateAnimation& a = r.animation;
    bool lockFree = mirror || (a.release > 0 && a.release < a.rest);
    if (played && lockFree) out.push_back(gapHere(r.hidesDownArrow && !mirror));
    if (r.setsOnRest) out.push_back(assign({lit(r.setsOnRest, true)}));
    if (*r.handOnView) {
        if (!mirror) append(out, goTo(r.handOnView, depth));
        return out;
    }
    if (r.parentFrame <= 0) return out;
    if (r.parentDelayMs > 0) out.push_back(gapHere());
    std::string symbol = r.symbol;
    append(out, parentGoesTo(symbol.substr(0, symbol.rfind('.')), r.parentFrame, mirror, depth));
    return out;
}

Effects ModelBuilder::parentGoesTo(const std::string& parent, int frame, bool mirror, int depth) const {
    if (const HostRow* h = hostBySymbol(parent)) {
        if (frame == h->afterFrame) return hostAfter(*h, mirror, depth);
        if (frame == h->midFrame) return hostMid(*h, mirror, depth);
        throw std::logic_error("a hand-on to an unknown frame of " + parent);
    }
    if (parent == kBeakerSymbol) {
        // The stage's own children that only this frame places appear now.
        Effects out;
        for (const AnimatedRow* child : animatedChildren(parent)) {
            std::string instance = std::string(child->symbol).substr(parent.size() + 1);
            if (placedOn(parent, instance, frame) && !placedOn(parent, instance, 1))
                append(out, animatedEntry(*child, mirror, depth));
        }
        return out;
    }
    throw std::logic_error("the model does not know the frames of " + parent);
}

// From a2: the toggles' flags are cleared at its first frame, then the gap
// after the lock is given back, then the rest.
Effects ModelBuilder::compartmentOpening(const CompartmentRow& c) const {
    Effects out;
    if (c.toggle.openFlag) out.push_back(assign({lit(c.toggle.openFlag, false), lit(c.toggle.closeFlag, false)}));
    if (c.opening.release > 0 && c.opening.release < c.opening.rest) out.push_back(gapHere());
    append(out, compartmentRestOpen(c));
    return out;
}

Effects ModelBuilder::compartmentRestOpen(const CompartmentRow& c) const { return {assign({lit(c.opened, true)})}; }

Effects ModelBuilder::pickedUp(const ItemPickup& item) const {
    Flag taken = takenFlag(item);
    const ItemPictureRow* picture = itemPictureByChild(item.child);
    const char* icon = item.icon ? item.icon : picture ? picture->item : nullptr;
    if (!taken || !icon) throw std::logic_error(std::string("no flag or icon for the pickup of ") + item.child);
    return {assign({lit(taken, true), heldLit(icon, true)})};
}

// The opened pick reaches the bar in place of the Hairpin; the inspect view closes.
Effects ModelBuilder::hairpinOpened(int depth) const {
    const HairpinRules& r = hairpinRules();
    Effects out{assign({heldLit(r.pickIcon, true)}), assign({heldLit(r.icon, false)})};
    append(out, returnToView(depth));
    return out;
}

}  // namespace game::solver
