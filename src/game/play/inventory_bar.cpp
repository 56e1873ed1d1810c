// GameScreen's inventory bar speedControl: the item registry, the held list
// and its layout in 100-unit slots, scrolling, and the start-up wait.
#include <algorithm>

#include "game/play/game_screen.h"
#include "game/services.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"

namespace game {

namespace {

// The registry's slot order.
const char* const kItems[30] = {"Key1",   "Mask1",   "Mask2",    "Mask3",  "Mask4",  "Mask5",       "Liquid1", "Liquid2",
                                "Liquid3", "Wood1",  "Wood2",    "Wood3",  "Wood4",  "Shape1",      "Shape2",  "Shape3",
                                "Shape4", "Screwdriver", "Box1", "Hairpin", "Hairpin1", "Scissors", "Brush",   "Eye1",
                                "Eye2",   "Eye3",    "Book",     "Box2",   "Coin",   "Beaker"};

// The row shows four slots, at x 100, 200, 300 and 400. The scroll step divides a slot evenly, so
// one slot takes ten frames.
constexpr double kSlot = 100, kFirstX = 100, kLastX = 400, kStep = 10;

// Changes only how the arrows look. Presses still reach them, and the bounds in invMoveFun decide
// whether the row moves.
void setArrowsAlpha(const GameScreen& gs, double a) {
    for (const char* n : {"Larrow", "Rarrow"})
        if (rt::DisplayObject* o = gs.childByName(n)) o->setAlpha(a);
}

// A dragged icon, until it has snapped back, is the finger's: whatever moves
// the row (a scroll, an item arriving or leaving) moves its home slot instead,
// so that it snaps back to its slot as the row stands then.
bool dragged(const GameScreen& gs, const rt::DisplayObject* ic) { return MyVar.IsClick && ic == gs.curinvMc; }

// Layout sums must read positions through this, never from ic->x() directly; otherwise the
// finger's position would leak into the neighbours' slots.
double slotX(const GameScreen& gs, const rt::DisplayObject* ic) { return dragged(gs, ic) ? gs.h.x : ic->x(); }

void placeX(GameScreen& gs, rt::DisplayObject* ic, double x) {
    if (dragged(gs, ic)) gs.h.x = x;
    else ic->setX(x);
}

// Unlike placeX, this also sets the height, to the row's y in values.
void place(GameScreen& gs, rt::DisplayObject* ic, double x) {
    if (dragged(gs, ic)) gs.h = {x, gs.values};
    else ic->setPosition(x, gs.values);
}

}  // namespace

rt::Clip* GameScreen::speedControl() const { return clip("speedControl"); }

rt::DisplayObject* GameScreen::icon(const std::string& item) const {
    rt::Clip* bar = speedControl();
    return bar ? bar->childByName(item) : nullptr;
}

void GameScreen::registerIcons() {
    invArray.assign(1, nullptr);
    // A missing icon is stored as nullptr so that the later items keep their slot numbers.
    for (const char* item : kItems) invArray.push_back(icon(item));
    rt::Clip* bar = speedControl();
    for (size_t slot = 1; slot < invArray.size(); ++slot) {
        DisplayObject* ic = invArray[slot];
        if (!ic) continue;
        ic->setVisible(false);
        ic->setButtonMode(true);
        ic->setMouseChildren(false);
        // bar cannot be null here: icon() finds nothing without a bar, and null icons were skipped
        // above.
        int initInd = bar->childIndex(ic);
        ic->exposeField("initInd", [initInd] { return rt::FieldValue(initInd); });
        ic->addEventListener(rt::EventType::Press, "bstartdrag", [this, ic](rt::Event&) { bstartdrag(ic); });
    }
    values = 30;
    // The empty slot 0 must always be present, since held() is the size less one and the layout
    // loops count from 1.
    andInvArray.assign(1, nullptr);
    invMoveNum = 0;
}

// Up to three icons fill the row from the left, the third at x 300. From the fourth on the row is
// aligned to its right end so that the newest icon is in sight: with six held they stand at -100,
// 0, 100, 200, 300 and 400. There is no check for an icon that is already held.
void GameScreen::andInvFunc(rt::DisplayObject* ic) {
    if (!ic) return;
    andInvArray.push_back(ic);
    int n = held();
    place(*this, ic, n * kSlot);
    if (n >= 5) setArrowsAlpha(*this, 1);
    if (n >= 4) invRevArrangeFun();
}

void GameScreen::invArrangeFun() {
    for (int i = 1; i <= held(); ++i) place(*this, andInvArray[size_t(i)], kFirstX + (i - 1) * kSlot);
}

void GameScreen::invRevArrangeFun() {
    int n = held();
    for (int i = n; i >= 1; --i) place(*this, andInvArray[size_t(i)], kLastX - (n - i) * kSlot);
}

// Closes the gap after a removal without losing the scroll position. The icon now at slot moves
// one place left and the later ones line up behind it: from 100, 200, 300, 400, 500 with the
// second removed, 300 becomes 200, then 300 and 400 follow. The order must be ascending, as each x
// builds on the one before.
void GameScreen::invResetFun(int slot) {
    for (int i = slot; i <= held(); ++i) {
        DisplayObject* ic = andInvArray[size_t(i)];
        double x = i == slot ? slotX(*this, ic) - kSlot : slotX(*this, andInvArray[size_t(i - 1)]) + kSlot;
        place(*this, ic, x);
    }
}

void GameScreen::invSpliceFun(rt::DisplayObject* ic) {
    auto it = std::find(andInvArray.begin() + 1, andInvArray.end(), ic);
    if (it != andInvArray.end()) {
        int k = int(it - andInvArray.begin());
        andInvArray.erase(it);
        // After the last icon is removed, k is past the end and there is no gap to close.
        if (k <= held()) invResetFun(k);
    }
    // Four icons or fewer fit without scrolling, so any scroll offset is dropped and the row
    // starts at the first slot again.
    if (held() <= 4) {
        setArrowsAlpha(*this, 0.5);
        invArrangeFun();
    }
}

void GameScreen::invMoveFun() {
    int n = held();
    if (n < 4) return;
    DisplayObject* first = andInvArray[1];
    DisplayObject* last = andInvArray[size_t(n)];
    auto step = [this, n](double by) {
        for (int i = 1; i <= n; ++i) placeX(*this, andInvArray[size_t(i)], slotX(*this, andInvArray[size_t(i)]) + by);
    };
    // State 1 moves the row right until the first icon reaches x 100, state 2 moves it left until
    // the last reaches 400. A first icon at -100 therefore needs 20 frames.
    if (invMoveNum == 1 && slotX(*this, first) < kFirstX) {
        step(kStep);
        if (slotX(*this, first) >= kFirstX) {
            invMoveNum = 0;
            // Laying the row out again puts the icons exactly on their slots and resets their
            // height, which placeX leaves alone.
            invArrangeFun();
        }
    } else if (invMoveNum == 2 && slotX(*this, last) > kLastX) {
        step(-kStep);
        if (slotX(*this, last) <= kLastX) {
            invMoveNum = 0;
            invRevArrangeFun();
        }
    }
}

void GameScreen::barWaitFun() {
    ++netCnt;
    AppRoot* root = appRoot();
    int status = root ? root->netStatus : 0;
    // Status 1 ends the wait at once. Status 2 ends it only from the 25th tick, about 2.5 seconds
    // at 100 ms each. With another status, or without an AppRoot, the wait goes on.
    if (status == 1 || (netCnt >= 25 && status == 2)) {
        netCnt = 0;
        if (ScreenFlow* f = flow())
            if (DisplayObject* loader = f->childByName("bLoader")) loader->setVisible(false);
        // Stopped before the set-up so that barSetupFun runs once per wait.
        if (binter) binter->stop();
        barSetupFun();
    }
}

void GameScreen::barSetupFun() {
    if (DisplayObject* o = childByName("invmc")) o->setVisible(false);
    rt::Clip* bar = speedControl();
    DisplayObject* ref = childByName("refInvMc");
    if (bar) {
        bar->setVisible(true);
        if (DisplayObject* bg = bar->childByName("invBg")) {
            bg->setVisible(true);
            if (ref) {
                // refInvMc is the layout reference: its scale goes to the background only, its
                // position to the whole bar.
                bg->setScaleX(ref->scaleX());
                bg->setScaleY(ref->scaleY());
            }
        }
        if (ref) bar->setPosition(ref->x(), ref->y());
        if (DisplayObject* help = bar->childByName("helpBut")) tap(help, "helpFunc", &GameScreen::helpFunc);
    }
    setArrowsAlpha(*this, 0.5);
    // Tells pauseit that the bar's buttons have taken over, so it retires the pause button when
    // the pause ends.
    barReady = true;
    if (DisplayObject* o = childByName("helpBut")) o->setVisible(false);
    // A game paused by GameScreen's own pause button keeps that button until
    // it is pressed again: otherwise nothing could end the pause.
    if (DisplayObject* o = childByName("pausebut"); o && !pausedByButton()) o->setVisible(false);
    struct Scroll {
        const char* arrow;
        int state;
    };
    for (Scroll s : {Scroll{"Larrow", 1}, Scroll{"Rarrow", 2}}) {
        DisplayObject* a = childByName(s.arrow);
        if (!a) continue;
        a->setButtonMode(true);
        a->setMouseChildren(false);
        // The lambda takes a copy, since the loop's Scroll is gone when the arrow is pressed.
        int state = s.state;
        // A scroll, once started, runs on to its bound wherever the finger lifts:
        // the row never rests between slots.
        a->addEventListener(rt::EventType::Press, "invMoves", [this, state](rt::Event&) { invMoveNum = state; });
    }
    // Runs on every frame, also when no scroll is on, and is removed by this name in callCong.
    addEventListener(rt::EventType::EnterFrame, "invMoveFun", [this](rt::Event&) { invMoveFun(); });
}

}  // namespace game
