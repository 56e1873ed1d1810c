// GameScreen's own pickups, and dragging held items onto the targets of the
// current view: the press, the drop rules, the group checks, the snap-back.
#include <cmath>

#include "game/play/drop_rules.h"
#include "game/play/game_screen.h"
#include "game/play/hit_test.h"
#include "game/play/pickup.h"
#include "game/play/view_table.h"
#include "game/room/boards.h"
#include "game/services.h"
#include "game/state/my_var.h"

namespace game {

// --- GameScreen's own pickups -----------------------------------------------------

void GameScreen::armPickups(const std::string& view) {
    // The pickups are looked up by name in the content of the view now showing, so that content
    // must be in place before this call.
    DisplayObject* content = viewContent();
    if (!content) return;
    const auto& rows = screenPickups();
    for (size_t i = 0; i < rows.size(); ++i) {
        if (view != rows[i].view) continue;
        DisplayObject* item = content->childByName(rows[i].name);
        if (!item) continue;
        // Already taken in this play: the item stays hidden and gets no tap handler.
        if (MyVar.*rows[i].flag) {
            item->setVisible(false);
            continue;
        }
        item->setButtonMode(true);
        item->setMouseChildren(false);
        std::string handler = std::string(rows[i].name) + "fun";
        item->addEventListener(rt::EventType::Tap, handler, [this, item, i, handler](rt::Event&) {
            // Removed before the flight starts, so a second tap on the flying item cannot pick it
            // up twice.
            item->removeEventListener(rt::EventType::Tap, handler);
            startPickup(item, i);
        });
    }
}

void GameScreen::startPickup(rt::DisplayObject* item, size_t row) {
    const PickupRow& p = screenPickups()[row];
    // Drawn above everything of GameScreen while it flies: it moves from its
    // view's content to GameScreen itself, keeping where it stands on screen.
    rt::DisplayObjectPtr keep = item->self();
    // Position and scale are read before addChild, because they depend on the old parent. An item
    // at scale 0.5 in a parent at scale 2 gets scale 1 here and keeps its size.
    rt::Point at = globalToLocal(item->localToGlobal({0, 0}));
    double sx = item->scaleX() * (item->parent() ? item->parent()->scaleX() : 1);
    double sy = item->scaleY() * (item->parent() ? item->parent()->scaleY() : 1);
    addChild(keep);
    item->setPosition(at.x, at.y);
    item->setScaleX(sx);
    item->setScaleY(sy);
    PickupSpec spec;
    spec.targetX = p.targetX;
    spec.targetY = p.targetY;
    spec.targetScale = p.targetScale;
    spec.fadeDelayMs = p.fadeDelayMs;
    spec.flag = p.flag;
    spec.icon = p.icon;
    runPickup(*this, *item, spec);
}

// --- drag and use -----------------------------------------------------------------

void GameScreen::bstartdrag(rt::DisplayObject* ic) {
    // IsClick stays true from the press until Leave, so a second icon cannot be pressed while one
    // is dragged or waiting to snap back.
    if (MyVar.IsClick || !ic) return;
    // The home position that Leave returns the icon to.
    h = {ic->x(), ic->y()};
    curinvMc = ic;
    // An item with an inspect row opens its view instead of being dragged. IsClick stays false on
    // this path, so neither bstopdrag nor delayFun acts on it.
    if (const InspectRow* inspect = inspectByItem(ic->name())) {
        const ViewRow* v = viewByLabel(currentView());
        if (v && v->kind == ViewKind::Inspect) return;
        // Must be stored before gotoView changes the frame.
        MyVar.cframe = currentFrame();
        ic->setVisible(false);
        lensRuleOnLeaving();
        gotoView(inspect->view);
        return;
    }
    MyVar.IsClick = true;
    if (rt::Clip* bar = speedControl()) bar->bringToFront(ic);
    theStage().startDrag(ic);
    std::weak_ptr<DisplayObject> alive = weak_from_this();  // the stage outlives this screen
    // Listens on the root, so that the release counts wherever the finger is, not just over the
    // icon. bstopdrag removes the listener by this same name.
    theStage().root().addEventListener(rt::EventType::Release, "bstopdrag", [this, alive](rt::Event&) {
        if (!alive.expired()) bstopdrag();
    });
}

namespace {

// The kind is checked before the static_cast, which does no check of its own.
bool atLabel(const rt::DisplayObject* o, const char* label) {
    return o && o->kind() == rt::ObjectKind::Clip && static_cast<const rt::Clip*>(o)->currentLabel() == label;
}

// An empty path means the base itself; a path that leads to something other than a clip gives
// nullptr.
rt::Clip* clipAt(rt::DisplayObject* base, const std::string& path) {
    rt::DisplayObject* o = path.empty() ? base : base->findPath(path);
    return o && o->kind() == rt::ObjectKind::Clip ? static_cast<rt::Clip*>(o) : nullptr;
}

}  // namespace

// A firing rule's first steps: the cue, the icon hidden and, except for the
// brush (whose areas' own animations decide), out of the held list.
void GameScreen::useIcon(rt::DisplayObject& ic, bool keepHeld) {
    playSound("fix");
    ic.setVisible(false);
    if (!keepHeld) invSpliceFun(&ic);
}

// Tests the rule's conditions and, if the icon hits, carries out its effect. A condition left
// null, zero or empty in the row is not tested. False means that nothing was changed, so the icon
// simply snaps back.
bool GameScreen::ruleFires(const DropRule& rule, rt::DisplayObject& ic, rt::Clip& box1) {
    if (rule.mustBeTrue && !(MyVar.*rule.mustBeTrue)) return false;
    if (rule.targetLabel && box1.currentLabel() != rule.targetLabel) return false;
    if (rule.targetFrame && box1.currentFrame() != rule.targetFrame) return false;
    if (*rule.childAtA1 && !atLabel(box1.findPath(rule.childAtA1), "a1")) return false;
    if (rule.mustBeFalse && MyVar.*rule.mustBeFalse) return false;

    bool fired = false;
    if (rule.kind == DropKind::Areas) {
        for (size_t k = 1; k <= rule.flags.size(); ++k) {
            rt::Clip* area = clipAt(&box1, areaPath(int(k)));
            rt::DisplayObject* hit = box1.findPath(areaHitPath(int(k)));
            // An area reacts once: it must still stand at "a1" with its flag unset, and firing
            // ends both.
            if (!area || !hit || !atLabel(area, "a1") || MyVar.*rule.flags[k - 1]) continue;
            if (!HitTest::complexHitTestObject(ic, *hit, 1)) continue;
            useIcon(ic, true);
            MyVar.*rule.flags[k - 1] = true;
            area->gotoAndPlay("a2");
            // No return here, so one drop can clean several areas: a brush touching areas 2 and 3
            // sets flags[1] and flags[2].
            fired = true;
        }
        return fired;
    }
    rt::DisplayObject* hit = box1.findPath(rule.hitShape);
    if (!hit || !ic.hitTestObject(*hit)) return false;
    if (rule.kind == DropKind::Single) {
        rt::Clip* plays = clipAt(&box1, rule.plays);
        useIcon(ic, false);
        MyVar.*rule.flags[0] = true;
        if (plays) plays->gotoAndPlay("a2");
        return true;
    }
    // A placement board: the first free slot takes the piece, whichever piece it is.
    for (size_t k = 1; k <= rule.flags.size(); ++k) {
        // With the first two flags set, the next piece takes k = 3, which sets flags[2] and plays
        // slotPath(3), "box4".
        if (MyVar.*rule.flags[k - 1]) continue;
        useIcon(ic, false);
        MyVar.*rule.flags[k - 1] = true;
        if (rt::Clip* slot = clipAt(&box1, slotPath(int(k)))) slot->gotoAndPlay("a2");
        // Runs after the flag is set, since the last piece has to count towards the finished
        // board.
        checkfun(rule.groupCheck);
        return true;
    }
    return false;
}

void GameScreen::bstopdrag() {
    if (!MyVar.IsClick || !curinvMc) return;
    theStage().root().removeEventListener(rt::EventType::Release, "bstopdrag");
    rt::DisplayObject* ic = curinvMc;
    if (rt::Clip* bar = speedControl()) {
        // Undoes the bringToFront of the press by giving the icon back its recorded place among
        // the bar's children.
        if (auto idx = ic->field("initInd")) bar->setChildIndex(ic, int(idx->number));
    }
    std::string view = currentView();
    // The loop goes on after a rule has fired, so keep each pair of view and item in a single row,
    // or one drop would try several.
    for (const DropRule& rule : dropRules()) {
        if (view != rule.view) continue;
        if (std::find(rule.items.begin(), rule.items.end(), ic->name()) == rule.items.end()) continue;
        rt::Clip* box1 = target();
        if (!box1) continue;
        ruleFires(rule, *ic, *box1);
    }
    if (delayTime) delayTime->stop();
    // Used and unused icons alike go back through this timer. Until it ticks, IsClick and curinvMc
    // stay set and a new press is refused.
    delayTime = rt::Timer::create(theStage(), 1, 0);
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    delayTime->onTick([this, alive] {
        if (!alive.expired()) delayFun();
    });
    delayTime->start();
}

void GameScreen::delayFun() {
    if (MyVar.IsClick && curinvMc) Leave();
}

// The snap-back: to the icon's home slot, which the bar's moves kept up to date.
void GameScreen::Leave() {
    if (delayTime) delayTime->stop();
    MyVar.IsClick = false;
    if (curinvMc) curinvMc->setPosition(h.x, h.y);
    theStage().stopDrag();
    // Cleared last, because the position reset above still needs it. From here on, a late tick or
    // release finds nothing to do.
    curinvMc = nullptr;
}

// Marks a board solved once all its pieces are in, and shows the result half a second later. A
// number without a board, such as a 0 that finds no row, does nothing.
void GameScreen::checkfun(int board) {
    const BoardRow* b = boardByCheck(board);
    if (!b) return;
    for (auto piece : b->pieces)
        if (!(MyVar.*piece)) return;
    if (MyVar.*b->solved) return;
    // Set at once rather than in the timer, so that another call during the 500 ms wait returns
    // above and starts no second timer.
    MyVar.*b->solved = true;
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    // Held weakly, so the waiting timer does not keep the board's clip alive after its view is
    // gone.
    std::weak_ptr<DisplayObject> boardClip = target() ? target()->self() : nullptr;
    std::string handOn = b->handOnView;
    rt::Timer::after(theStage(), 500, [this, alive, boardClip, handOn] {
        if (alive.expired()) return;
        if (!handOn.empty()) {
            gotoView(handOn);
            return;
        }
        // A timer started in a view the player has left acts on discarded content.
        if (auto c = boardClip.lock()) static_cast<rt::Clip&>(*c).gotoAndStop(kBoardSolvedFrame);
    });
}

}  // namespace game
