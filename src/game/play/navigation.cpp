// GameScreen's views: entering them, the arrows, the swipe detector, the
// hotspots, the inspect views' close button and the input lock.
#include "game/play/game_screen.h"
#include "game/play/view_table.h"
#include "game/room/lens_puzzle.h"
#include "game/services.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"

namespace game {

std::string GameScreen::currentView() const { return currentFrameLabel(); }

rt::DisplayObject* GameScreen::viewContent() const { return childByName(viewContentName(currentView())); }

rt::Clip* GameScreen::target() const {
    DisplayObject* content = viewContent();
    DisplayObject* t = content ? content->childByName("box1") : nullptr;
    return t && t->kind() == rt::ObjectKind::Clip ? static_cast<rt::Clip*>(t) : nullptr;
}

void GameScreen::gotoView(const std::string& label) { gotoAndStop(label); }
void GameScreen::gotoFrame(int frame) { gotoAndStop(frame); }

void GameScreen::armArrow(const char* name, bool shown, void (GameScreen::*handler)()) {
    DisplayObject* arrow = childByName(name);
    if (!arrow) return;
    arrow->setVisible(shown);
    std::string handlerName = std::string(name) + "Fun";
    if (shown) tap(arrow, handlerName, handler);
    else untap(arrow, handlerName);
}

// Every view's entry: stop there, arm the swipe detector, show and arm its
// arrows; wall views arm their hotspots, inspect views the close button.
void GameScreen::enterView(const std::string& label) {
    stop();
    const ViewRow* v = viewByLabel(label);
    if (!v) return;
    theStage().trace("view " + label);
    SwipeAndTap();
    armArrow("leftbtn", v->left, &GameScreen::leftbtnFun);
    armArrow("rightbtn", v->right, &GameScreen::rightbtnFun);
    armArrow("downbtn", v->down, &GameScreen::downbtnFun);
    DisplayObject* cls = childByName("clsbtn");
    if (cls) {
        cls->setVisible(v->kind == ViewKind::Inspect);
        if (v->kind == ViewKind::Inspect) tap(cls, "clsbtnfun", &GameScreen::clsbtnfun);
        else untap(cls, "clsbtnfun");
    }
    if (v->kind == ViewKind::Wall) armHotspots(label);
    armPickups(label);
    showHeldIcons(v->kind == ViewKind::Inspect ? inspectByView(label) : nullptr);
    if (label == "f6") EnabledFunc();
}

// Every held icon shows in the bar, whatever the view: one hidden while an
// animation plays (the Brush over a brush area) shows again even when the
// view was left before that animation came to rest, in the frame its lock
// was given back. The icon whose inspect view this is stays hidden.
void GameScreen::showHeldIcons(const InspectRow* inspected) {
    for (size_t i = 1; i < andInvArray.size(); ++i) {
        DisplayObject* ic = andInvArray[i];
        if (ic && !(inspected && ic->name() == inspected->item)) ic->setVisible(true);
    }
}

void GameScreen::armHotspots(const std::string& wall) {
    DisplayObject* content = viewContent();
    if (!content) return;
    for (const HotspotRow& row : hotspots()) {
        if (wall != row.wall) continue;
        DisplayObject* spot = content->childByName(row.name);
        if (!spot) continue;
        std::string handler = std::string(row.name) + "fun";
        spot->removeEventListener(rt::EventType::Tap, handler);
        if (!hotspotArmed(row, MyVar)) {
            spot->setButtonMode(false);
            continue;
        }
        spot->setButtonMode(true);
        spot->setMouseChildren(false);
        const HotspotRow* r = &row;
        spot->addEventListener(rt::EventType::Tap, handler, [this, spot, handler, r](rt::Event&) {
            spot->removeEventListener(rt::EventType::Tap, handler);
            gotoView(hotspotOpens(*r, MyVar));  // decided at the tap
        });
    }
}

void GameScreen::leftbtnFun() {
    playSound("Arrowsnd");
    untap(childByName("leftbtn"), "leftbtnFun");
    std::string next = wallNeighbour(currentView(), -1);
    if (!next.empty()) gotoView(next);
}

void GameScreen::rightbtnFun() {
    playSound("Arrowsnd");
    untap(childByName("rightbtn"), "rightbtnFun");
    std::string next = wallNeighbour(currentView(), +1);
    if (!next.empty()) gotoView(next);
}

void GameScreen::downbtnFun() {
    playSound("Arrowsnd");
    untap(childByName("downbtn"), "downbtnFun");
    const ViewRow* v = viewByLabel(currentView());
    if (!v || !*v->downTo) return;
    lensRuleOnLeaving();
    gotoView(v->downTo);
}

// The lens puzzle watches the pointer over the whole screen; leaving f14
// while it runs must stop that watch.
void GameScreen::lensRuleOnLeaving() {
    if (currentView() == "f14" && MyVar.hairpin_hitted && !MyVar.PuzzDone) lensListRemove();
}

void GameScreen::lensListRemove() {
    DisplayObject* content = viewContent();
    auto* puzzle = content ? dynamic_cast<LensPuzzle*>(content->findPath("box1.box.puzMc")) : nullptr;
    if (puzzle) puzzle->stopPuzzle();  // nothing to stop during the insertion or the intro
}

void GameScreen::SwipeAndTap() {
    fingerX = fingerY = touchMoveID = 0;
    rt::DisplayObject& screen = theStage().root();
    // The listeners sit on the stage, which outlives this screen.
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    screen.addEventListener(rt::EventType::TouchBegin, "onTouchBegin", [this, alive](rt::Event& e) {
        if (!alive.expired()) onTouchBegin(e);
    });
    screen.addEventListener(rt::EventType::TouchEnd, "onTouchEnd", [this, alive](rt::Event& e) {
        if (!alive.expired()) onTouchEnd(e);
    });
}

void GameScreen::remov() {
    fingerX = fingerY = touchMoveID = 0;
    rt::DisplayObject& screen = theStage().root();
    screen.removeEventListener(rt::EventType::TouchBegin, "onTouchBegin");
    screen.removeEventListener(rt::EventType::TouchEnd, "onTouchEnd");
}

void GameScreen::onTouchBegin(const rt::Event& e) {
    if (!onStage()) return;
    fingerX = int(e.stagePoint.x);
    fingerY = int(e.stagePoint.y);
    touchMoveID = e.touchId;
}

void GameScreen::swipeTo(const std::string& label) {
    remov();
    gotoView(label);
}

// Strokes in screen pixels; all comparisons strict, the first matching case wins.
void GameScreen::onTouchEnd(const rt::Event& e) {
    ScreenFlow* f = flow();
    if (!onStage() || !f || f->Pause || swipe) return;
    // The stroke in screen pixels, whatever pixels the stage is sized in.
    double r = theStage().screenPixelRatio();
    double x = e.stagePoint.x * r, y = e.stagePoint.y * r, sx = fingerX * r, sy = fingerY * r;
    auto visible = [this](const char* n) {
        DisplayObject* o = childByName(n);
        return o && o->visible();
    };
    std::string view = currentView();
    if (x < sx - 150 && y > sy - 100 && y < sy + 100) {
        if (visible("rightbtn") && !MyVar.IsClick) {
            std::string next = wallNeighbour(view, +1);
            if (!next.empty()) swipeTo(next);
        }
    } else if (x > sx + 150 && y > sy - 100 && y < sy + 100) {
        if (visible("leftbtn") && !MyVar.IsClick) {
            std::string next = wallNeighbour(view, -1);
            if (!next.empty()) swipeTo(next);
        }
    } else if (y < sy - 150 && x > sx - 100 && x < sx + 100) {
        const ViewRow* v = viewByLabel(view);
        if (visible("downbtn") && !MyVar.IsClick && v && *v->downTo) {
            lensRuleOnLeaving();
            swipeTo(v->downTo);
        }
    }
}

void GameScreen::clsbtnfun() {
    const InspectRow* row = inspectByView(currentView());
    if (!row) return;
    if (DisplayObject* ic = icon(row->item)) {
        ic->setVisible(true);
        int frame = inspectIconFrame(*row, MyVar);
        if (frame > 0 && ic->kind() == rt::ObjectKind::Clip) static_cast<rt::Clip*>(ic)->gotoAndStop(frame);
    }
    returnToView();
}

void GameScreen::returnToView() {
    if (!std::isnan(MyVar.cframe)) gotoFrame(int(MyVar.cframe));
}

void GameScreen::DisabledFunc() {
    swipe = true;
    setMouseEnabled(false);
    setMouseChildren(false);
}

void GameScreen::EnabledFunc() {
    swipe = false;
    setMouseEnabled(true);
    setMouseChildren(true);
}

}  // namespace game
