// The player's moves: the arrows, hotspots and inspect items of the
// navigation, the pickups, every control of the room's objects as the art
// places them in the close-ups, the drop rules and the code locks.
#include <stdexcept>

#include "game/play/drop_rules.h"
#include "game/play/view_table.h"
#include "game/room/boards.h"
#include "game/room/brush_areas.h"
#include "game/room/hairpin.h"
#include "game/room/item_pictures.h"
#include "game/room/lens_puzzle.h"
#include "game/room/mask_shelf.h"
#include "game/solver/level_words.h"
#include "game/solver/model_builder.h"

namespace game::solver {

namespace {
// The row's own icon wins over the picture found by its child name. pickedUp chooses in the same
// order, so the subject of a Take move is the icon its effects mark as held. With neither,
// building the model stops with an exception.
std::string iconOf(const ItemPickup& item) {
    if (item.icon) return item.icon;
    const ItemPictureRow* picture = itemPictureByChild(item.child);
    if (!picture) throw std::logic_error(std::string("no icon for ") + item.child);
    return picture->item;
}
// An empty path adds no leading dot: join("", "a") is "a", while join("a", "b") is "a.b".
std::string join(const std::string& path, const std::string& child) { return path.empty() ? child : path + "." + child; }
}  // namespace

// The one way moves enter the model here. Every guard is narrowed by "not won", so once the escape
// sets that variable no move is open and callers need not test it. The wording is made last, from
// the otherwise complete move.
void ModelBuilder::addMove(MoveKind kind, const std::string& view, const std::string& subject,
                           const std::string& target, const Cond& guard, Effects effects, bool optional) {
    Move m{kind, view, subject, target, "", guard && !Cond::var(m_.vars.won), std::move(effects), optional};
    m.words = moveWords(m);
    m_.moves.push_back(std::move(m));
}

// Each arrow, hotspot and inspect item becomes a move whose effects come from goTo, so what the
// new view's objects do on showing is already part of the move that leads there.
void ModelBuilder::addNavigation() {
    for (const ViewRow& v : views()) {
        Cond here = m_.inView(v.label);
        struct Arrow {
            bool shown;
            const char* name;
            int step;
        };
        for (Arrow a : {Arrow{v.left, "leftbtn", -1}, Arrow{v.right, "rightbtn", +1}}) {
            // An arrow the view shows still gives no move when there is no neighbour on that side.
            std::string next = wallNeighbour(v.label, a.step);
            if (a.shown && !next.empty()) addMove(MoveKind::Turn, v.label, a.name, next, here, goTo(next, 0));
        }
        if (v.down && *v.downTo) addMove(MoveKind::Back, v.label, "downbtn", v.downTo, here, goTo(v.downTo, 0));
    }
    for (const HotspotRow& h : hotspots()) {
        // The hotspot stays open while at least one of these flags is unset: with two flags, one
        // set leaves it open and both set close it.
        std::vector<Cond> notYet;
        for (Flag f : h.openUntilAll) notYet.push_back(!flag(f));
        Cond guard = m_.inView(h.wall) && Cond::anyOf(notYet);
        Effects go = goTo(h.opens, 0);
        // The destination is chosen by the flag's value when the move is made. The move's target
        // still names h.opens, even when the branch leads to h.thenOpens.
        if (h.switchedBy) go = {branch(flag(h.switchedBy), goTo(h.thenOpens, 0), go)};
        addMove(MoveKind::Hotspot, h.wall, h.name, h.opens, guard, go);
    }
    // Gathered first because an item may be opened only outside every inspect view. The remembered
    // return view is thus never an inspect view, which returnToView relies on when it skips those.
    std::vector<Cond> inInspect;
    for (const ViewRow& v : views())
        if (v.kind == ViewKind::Inspect) inInspect.push_back(m_.inView(v.label));
    for (const InspectRow& i : inspectViews()) {
        Effects open;
        // The return view must be recorded before goTo is appended: goTo overwrites the current
        // view that these branches test, and the entry of the opened view may itself call
        // returnToView, as a Hairpin opened earlier does.
        for (const ViewRow& v : views())
            if (v.kind != ViewKind::Inspect) open.push_back(branch(m_.inView(v.label), {assign(returnTo(v.label))}));
        append(open, goTo(i.view, 0));
        addMove(MoveKind::Inspect, "", i.item, i.view, held(i.item) && !Cond::anyOf(inInspect), open);
        // The target is left empty because the destination depends on the remembered view;
        // returnToView branches over the candidates.
        addMove(MoveKind::CloseInspect, i.view, "clsbtn", "", m_.inView(i.view), returnToView(0));
    }
}

void ModelBuilder::addScreenPickups() {
    // The guard tests the pickup's flag, not whether the icon is held, so an item later used up by
    // a drop is not offered again.
    for (const PickupRow& p : screenPickups())
        addMove(MoveKind::Take, p.view, p.icon, p.name, m_.inView(p.view) && !flag(p.flag),
                {assign({lit(p.flag, true), heldLit(p.icon, true)})});
}

// Every object the art places in a close-up or an inspect view, by its class.
void ModelBuilder::addObjects() {
    for (const ViewRow& v : views()) {
        if (v.kind == ViewKind::Wall) continue;  // walls hold mirrors, which take no input
        for (const rt::Placement& p : def(viewSymbol(v.label)).placements) {
            // entry skips the same placements, so the objects that get moves here are those
            // standing on the view's first frame.
            if (p.from > 1) continue;
            Cond here = m_.inView(v.label);
            if (const HostRow* h = hostBySymbol(p.symbol)) {
                addHostMoves(v.label, *h, p.instanceName);
            } else if (const CompartmentRow* c = compartmentBySymbol(p.symbol)) {
                // Placed straight in the view, the compartment has no host that could hide it, so
                // only its own flags limit its moves.
                addCompartmentMoves(v.label, *c, p.instanceName, Cond::always());
            } else if (const AnimatedRow* r = animatedBySymbol(p.symbol)) {
                // The rest flag is preferred because done is raised as the animation starts, while
                // setsOnRest comes after the gap. A player who leaves midway has done without the
                // rest, and the items must not be offered yet.
                Cond rest = r->setsOnRest ? flag(r->setsOnRest) : r->done ? flag(r->done) : Cond::always();
                addAnimatedMoves(v.label, *r, p.instanceName, Cond::always(), rest);
            } else if (p.symbol == kShelfDoorSymbol) {
                addMove(MoveKind::Tap, v.label, kShelfTrigger, join(p.instanceName, kShelfTrigger),
                        here && !flag(kShelfOpened), {assign({lit(kShelfOpened, true)})});
                std::string shelf;
                // The masks hang under the shelf, not directly under the door, so their paths need
                // the shelf's instance name between the two.
                for (const rt::Placement& q : def(p.symbol).placements)
                    if (q.symbol == kMaskShelfSymbol) shelf = q.instanceName;
                for (const ItemPickup& mask : shelfMasks())
                    addMove(MoveKind::Take, v.label, iconOf(mask), join(join(p.instanceName, shelf), mask.child),
                            here && flag(kShelfOpened) && !flag(takenFlag(mask)), pickedUp(mask));
            } else if (p.symbol == kBookSymbol) {
                const ItemPickup& book = bookPickup();
                addMove(MoveKind::Take, v.label, iconOf(book), join(p.instanceName, book.child),
                        here && !flag(takenFlag(book)), pickedUp(book));
            } else if (p.symbol == kHairpinSymbol) {
                const HairpinRules& r = hairpinRules();
                // The frame before it opens holds no lock; once open, its close button hides.
                Effects open{assign({lit(r.opened, true)}), gapHere()};
                // The flag raised before the gap closes the tap for good, even if the player
                // leaves in the gap without the pick. In that case entry finds it opened but not
                // given and runs hairpinOpened at the next showing.
                append(open, hairpinOpened(0));
                addMove(MoveKind::Tap, v.label, r.control, join(p.instanceName, r.control), here && !flag(r.opened),
                        open);
            }
        }
    }
}

// Gathers the moves of everything inside a host, each tied to the frame on which the host shows
// it: frame 1 for triggers and code locks, the middle frame for the lens chase, the after frame
// for hosted objects and the eye.
void ModelBuilder::addHostMoves(const std::string& view, const HostRow& h, const std::string& path) {
    Cond here = m_.inView(view);
    // What the after frame holds.
    if (*h.hosted && h.afterFrame > 0) {
        // Looked up on the after frame, since an instance name is resolved per frame and the
        // default is frame 1.
        std::string hosted = symbolAt(h.symbol, h.hosted, h.afterFrame);
        if (const CompartmentRow* c = compartmentBySymbol(hosted))
            addCompartmentMoves(view, *c, join(path, h.hosted), hostSolved(h));
        else if (const AnimatedRow* r = animatedBySymbol(hosted))
            addAnimatedMoves(view, *r, join(path, h.hosted), hostSolved(h),
                             r->setsOnRest ? flag(r->setsOnRest) : Cond::always());
    }
    // The triggers of its frame 1.
    for (const rt::Placement& p : def(h.symbol).placements) {
        const AnimatedRow* r = animatedBySymbol(p.symbol);
        if (!r || p.from > 1 || !*r->trigger) continue;
        // Passing never as the resting condition leaves just the trigger's tap usable: any items
        // of the row would get guards that cannot hold.
        addAnimatedMoves(view, *r, join(path, p.instanceName), hostAt(h, 1), Cond::never());
    }
    if (const CodeLockRow* lock = codeLockBySymbol(h.symbol)) addCodeLockMoves(view, *lock, h, path);
    // The painting: the eye that area 6 uncovers.
    for (const rt::Placement& p : def(h.symbol).placements) {
        // Only a placement that spans the after frame counts, as the eye is taken once the host is
        // solved and its area has been wiped.
        if (p.instanceName != areaPath(kEyeArea) || h.afterFrame < p.from || h.afterFrame > p.to) continue;
        const ItemPickup& eye = eyePickup();
        addMove(MoveKind::Take, view, iconOf(eye), join(join(path, p.instanceName), eye.child),
                here && hostSolved(h) && flag(areaFlag(kEyeArea)) && !flag(takenFlag(eye)), pickedUp(eye));
    }
    // The lens chase, on the holder's puzzle frame.
    for (const rt::Placement& holder : def(h.symbol).placements) {
        if (holder.symbol != kLensHolderSymbol || h.midFrame < holder.from || h.midFrame > holder.to) continue;
        for (const rt::Placement& puzzle : def(holder.symbol).placements) {
            if (puzzle.symbol != kLensPuzzleSymbol) continue;
            const LensConstants& c = lensConstants();
            // The board moves on after a delay, on a timer that takes no lock.
            Effects won{assign({lit(c.solved, true)}), gapHere()};
            // This follows the gap, so a player who leaves during the delay keeps the solved flag
            // but has not yet had the effects of the after frame.
            append(won, parentGoesTo(h.symbol, h.afterFrame, false, 0));
            // introSeen is raised by hostMid when the holder plays its intro, so the chase opens
            // only after the middle frame has been shown in the close-up.
            addMove(MoveKind::Chase, view, "lens", join(join(join(path, holder.instanceName), puzzle.instanceName), "lens"),
                    here && hostAt(h, h.midFrame) && flag(c.introSeen) && !flag(c.solved), won);
        }
    }
}

// Adds the opening tap, the items, and the close and reopen taps where the row has a toggle. The
// caller's shown condition applies to all of them.
void ModelBuilder::addCompartmentMoves(const std::string& view, const CompartmentRow& c, const std::string& path,
                                       const Cond& shown) {
    Cond here = m_.inView(view) && shown;
    Cond opened = flag(c.opened);
    // Without a toggle the compartment cannot be shut again, so never makes the "not shut" test
    // below drop out.
    Cond shut = c.toggle.closeFlag ? flag(c.toggle.closeFlag) : Cond::never();
    if (*c.trigger) {
        // Raised before the opening plays, so leaving in its gap still counts as opened and closes
        // this tap; compartmentOpening sets the same flag again at the rest.
        Effects open{assign({lit(c.opened, true)})};
        append(open, compartmentOpening(c));
        addMove(MoveKind::Tap, view, c.trigger, join(path, c.trigger), here && !opened, open);
    }
    for (const ItemPickup& item : c.items)
        addMove(MoveKind::Take, view, iconOf(item), join(path, item.child),
                here && opened && !shut && !flag(takenFlag(item)), pickedUp(item));
    if (!c.toggle.closeFlag) return;
    // Both toggle taps need something left inside. Once compartmentEmpty holds, neither is open
    // and the compartment stays as it is.
    Cond full = !compartmentEmpty(c);
    addMove(MoveKind::Tap, view, c.toggle.close, join(path, c.toggle.close), here && opened && full && !shut,
            {assign({lit(c.toggle.closeFlag, true)})}, true);
    // The tap plays from a2 at once, whose first frame clears both flags; then the open flag is set.
    Effects reopen = compartmentOpening(c);
    // Position 1 falls just after the assignment that clears both toggle flags, which
    // compartmentOpening puts first when the row has an open flag. Inserted ahead of it, the open
    // flag would be wiped at once; placed at the end, it would be missing for a player who leaves
    // in the gap.
    reopen.insert(reopen.begin() + 1, assign({lit(c.toggle.openFlag, true)}));
    addMove(MoveKind::Tap, view, c.toggle.open, join(path, c.toggle.open), here && opened && full && shut, reopen,
            true);
}

void ModelBuilder::addAnimatedMoves(const std::string& view, const AnimatedRow& r, const std::string& path,
                                    const Cond& shown, const Cond& atRest) {
    Cond here = m_.inView(view) && shown;
    if (*r.trigger && r.done) {
        // done comes first so that, after a stop midway, animatedEntry puts the clip at its rest
        // on the next showing instead of waiting for another tap.
        Effects play{assign({lit(r.done, true)})};
        append(play, animatedRest(r, false, 0, true));
        addMove(MoveKind::Tap, view, r.trigger, join(path, r.trigger), here && !flag(r.done), play);
    }
    for (const ItemPickup& item : r.items) {
        // The order matters: the item and flag are given and any spent icon removed before
        // returnToView, which changes the view and runs that view's entry against the flags as
        // they then stand.
        Effects take = pickedUp(item);
        if (*r.afterPickup.removesIcon) take.push_back(assign({heldLit(r.afterPickup.removesIcon, false)}));
        if (r.afterPickup.returnsToView) append(take, returnToView(0));
        addMove(MoveKind::Take, view, iconOf(item), join(path, item.child), here && atRest && !flag(takenFlag(item)),
                take);
    }
}

void ModelBuilder::addCodeLockMoves(const std::string& view, const CodeLockRow& lock, const HostRow& h,
                                    const std::string& path) {
    // No code can be entered before the clue's flag is set, so the model never counts on a guessed
    // code.
    Cond ready = m_.inView(view) && hostAt(h, 1) && flag(lock.clue);
    // Holds what both kinds of lock share, the icon they take. Without a confirm button the code
    // itself completes it with the solved flag and the host's after frame.
    Effects open;
    if (*lock.takesIcon) open.push_back(assign({heldLit(lock.takesIcon, false)}));
    if (!lock.confirmButton) {
        open.push_back(assign({lit(lock.solved, true)}));
        append(open, hostAfter(h, false, 0));
        addMove(MoveKind::EnterCode, view, lock.symbol, path, ready, open);
        return;
    }
    // Lock 4: the code sets its flag; the button then opens it.
    addMove(MoveKind::EnterCode, view, lock.symbol, path, ready && !flag(lock.solved),
            {assign({lit(lock.solved, true)})});
    // Lock 4 takes no lock: it opens after a delay, on a timer.
    Effects press{assign({lit(h.alsoSolved, true)})};
    // The icon goes before the gap, so leaving during the delay does not give it back.
    append(press, open);
    press.push_back(gapHere());
    append(press, hostAfter(h, false, 0));
    // lock.solved here means that the right code is set. hostEntry clears it when the view shows
    // with the host unsolved, so the code and the button must come in the same visit.
    addMove(MoveKind::Tap, view, lock.buttonControl, join(join(path, lock.button), lock.buttonControl),
            m_.inView(view) && hostAt(h, 1) && flag(lock.solved), press);
}

// Turns each drop rule into moves for the clip at box1 in the rule's view. The target condition is
// built once per rule, then each item the rule accepts gets its own moves.
void ModelBuilder::addDrops() {
    for (const DropRule& rule : dropRules()) {
        std::string box1 = symbolAt(viewSymbol(rule.view), "box1");
        Cond target = Cond::always();
        if (rule.targetLabel) target = clipAtLabel(box1, rule.targetLabel);
        // A frame replaces the label condition when a rule gives both; the tests after it only
        // narrow the result.
        if (rule.targetFrame) target = clipAt(box1, rule.targetFrame);
        if (*rule.childAtA1) target = target && clipAtLabel(symbolAt(box1, rule.childAtA1), "a1");
        if (rule.mustBeFalse) target = target && !flag(rule.mustBeFalse);
        if (rule.mustBeTrue) target = target && flag(rule.mustBeTrue);
        for (const std::string& item : rule.items) {
            Cond ready = m_.inView(rule.view) && held(item) && target;
            if (rule.kind == DropKind::Single) {
                const AnimatedRow* plays = animatedBySymbol(symbolAt(box1, rule.plays));
                if (!plays) throw std::logic_error(std::string("no one-animation clip at ") + rule.view + " " + rule.plays);
                // The item is spent and the flag set before the animation's gap, so leaving midway
                // does not return the item.
                Effects use{assign({heldLit(item, false), lit(rule.flags[0], true)})};
                append(use, animatedRest(*plays, false, 0, true));
                addMove(MoveKind::Drop, rule.view, item, join("box1", rule.hitShape), ready, use);
            } else if (rule.kind == DropKind::Slots) {
                const BoardRow* board = boardByCheck(rule.groupCheck);
                if (!board) throw std::logic_error("a placement rule without its board");
                std::vector<Cond> before;
                // Any accepted item goes to the first free slot. With three flags the guards are:
                // first unset; first set and second unset; first two set and third unset. At most
                // one of an item's moves is thus open at a time, and the order of the flags is the
                // order of filling.
                for (size_t k = 0; k < rule.flags.size(); ++k) {
                    Effects use{assign({heldLit(item, false), lit(rule.flags[k], true)})};
                    // The guard of the last slot requires all the earlier ones, so filling it
                    // completes the board, which then hands on to a view or moves its parent
                    // symbol to the solved frame.
                    if (k + 1 == rule.flags.size()) {
                        Effects solved{assign({lit(board->solved, true)})};
                        if (*board->handOnView)
                            append(solved, goTo(board->handOnView, 0));
                        else
                            append(solved, parentGoesTo(board->symbol, kBoardSolvedFrame, false, 0));
                        use.push_back(branch(!flag(board->solved), solved));
                    }
                    addMove(MoveKind::Drop, rule.view, item, join("box1", rule.hitShape),
                            ready && Cond::allOf(before) && !flag(rule.flags[k]), use);
                    // Added only after the move is made, so a slot waits for those before it and
                    // not for itself.
                    before.push_back(flag(rule.flags[k]));
                }
            } else {
                // The brush board: a stroke aimed at an area wipes it, and perhaps
                // others it meets (the eye's area is aimed at on its own); the eye's
                // area takes the Brush away.
                for (size_t k = 1; k <= rule.flags.size(); ++k) {
                    // Areas count from 1 and flags from 0, so area k uses flags[k - 1].
                    Effects use{assign({lit(rule.flags[k - 1], true)})};
                    // If there are six areas and the eye's is the sixth, a stroke at area 2 sets
                    // its own flag and may raise those of 1, 3, 4 and 5. The sixth is left out
                    // because wiping it costs the Brush, which no other stroke does.
                    if (int(k) == kEyeArea) use.push_back(assign({heldLit(item, false)}));
                    else
                        for (size_t j = 1; j <= rule.flags.size(); ++j)
                            if (j != k && int(j) != kEyeArea) use[0].mayRaise.push_back(m_.vars.flag(rule.flags[j - 1]));
                    // The guard needs the item held, so after the eye's area is wiped no further
                    // stroke is open, whatever areas remain.
                    addMove(MoveKind::Drop, rule.view, item, join("box1", areaHitPath(int(k))),
                            ready && !flag(rule.flags[k - 1]), use, int(k) != kEyeArea);
                }
            }
        }
    }
}

}  // namespace game::solver
