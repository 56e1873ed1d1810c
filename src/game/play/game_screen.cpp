// GameScreen's set-up, play timer, pause toggle and the win.
#include "game_screen.h"

#include "game/services.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "runtime/text_field.h"

namespace game {

std::string twoDigits(int value) { return value < 10 ? "0" + std::to_string(value) : std::to_string(value); }

// Minutes are not folded into hours: 3725 counted seconds give "62:05".
std::string timeText(int countedSeconds) { return twoDigits(countedSeconds / 60) + ":" + twoDigits(countedSeconds % 60); }

// The walk starts at the parent, so a GameScreen passed in does not find itself. A null object, or
// one outside any GameScreen, gives nullptr.
GameScreen* gameScreenOf(const rt::DisplayObject* o) {
    for (const rt::DisplayObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto* gs = dynamic_cast<const GameScreen*>(p)) return const_cast<GameScreen*>(gs);
    return nullptr;
}

void GameScreen::setup() {
    addFrameScript(1, [this] { startUp(); });
    // Frame 1 already has startUp. Later frames without a label get no script, and each closure
    // keeps its own copy of the label.
    for (int f = 2; f <= totalFrames(); ++f) {
        std::string label = labelAt(f);
        if (!label.empty()) addFrameScript(f, [this, label] { enterView(label); });
    }
    exposeFields();
}

ScreenFlow* GameScreen::flow() const { return dynamic_cast<ScreenFlow*>(parent()); }
AppRoot* GameScreen::appRoot() const { return flow() ? flow()->appRoot() : nullptr; }

// The handler string is the key under which untap finds the listener again, so both calls must use
// the same one. A null object is ignored, which lets callers pass the result of childByName
// directly.
void GameScreen::tap(rt::DisplayObject* o, const std::string& handler, void (GameScreen::*fn)()) {
    if (!o) return;
    o->setButtonMode(true);
    o->setMouseChildren(false);
    o->addEventListener(rt::EventType::Tap, handler, [this, fn](rt::Event&) { (this->*fn)(); });
}

void GameScreen::untap(rt::DisplayObject* o, const std::string& handler) {
    if (o) o->removeEventListener(rt::EventType::Tap, handler);
}

// The set-up of frame 1, in its fixed order.
void GameScreen::startUp() {
    stop();
    touchMoveID = 0;
    swipe = false;
    for (const char* n : {"HelpMc", "wthrough1", "vidLoader"})
        if (DisplayObject* o = childByName(n)) o->setVisible(false);
    armCataloguePanels();
    if (DisplayObject* pm = childByName("pausemc")) pm->setVisible(false);

    gtime = rt::Timer::create(theStage(), 1000, 0);
    // Both timers capture a bare this. The weak pointer turns a tick that arrives after this
    // screen is gone into a no-op, and it must be tested before onStage(), which already needs a
    // live object.
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    gtime->onTick([this, alive] {
        if (!alive.expired() && onStage()) gtimefun();
    });
    gtime->start();
    // Only the displayed time is cleared here. MyVar.gcount is left as it is, and the next tick
    // derives minutes and seconds from it again.
    ssec.clear();
    smin.clear();
    sec = min = 0;
    if (auto* t = dynamic_cast<rt::TextField*>(childByName("times"))) t->setText("00:00");
    tvar = tvar1 = 0;
    tap(childByName("pausebut"), "pauseit", &GameScreen::pauseit);

    registerIcons();

    if (ScreenFlow* f = flow())
        if (DisplayObject* loader = f->childByName("bLoader")) loader->setVisible(true);
    netCnt = 0;
    // A wait still running from an earlier pass is stopped before its timer is replaced, so only
    // the new one calls barWaitFun.
    if (binter) binter->stop();
    binter = rt::Timer::create(theStage(), 100, 0);
    binter->onTick([this, alive] {
        if (!alive.expired() && onStage()) barWaitFun();
    });
    binter->start();

    if (hasLabel("main")) gotoView("main");
    SwipeAndTap();
}

void GameScreen::gtimefun() {
    ScreenFlow* f = flow();
    // In the background the game is paused too: its sound is off and the
    // dialog comes up on the way back.
    if (!f || f->Pause || !theStage().active()) return;
    // gcount is the one running count and the rest is derived from it: 125 gives min 2 and sec 5,
    // shown as "02:05". The padded strings are kept because callCong hands them on as the final
    // time.
    ++MyVar.gcount;
    sec = MyVar.gcount % 60;
    min = MyVar.gcount / 60;
    ssec = twoDigits(sec);
    smin = twoDigits(min);
    if (auto* t = dynamic_cast<rt::TextField*>(childByName("times"))) t->setText(smin + ":" + ssec);
}

// One button both pauses and resumes, and flow()->Pause decides which. This pause stops gtime
// itself, whereas the help overlay leaves it ticking and relies on the Pause test in gtimefun.
void GameScreen::pauseit() {
    ScreenFlow* f = flow();
    if (!f) return;
    DisplayObject* pm = childByName("pausemc");
    if (!f->Pause) {
        f->pauseSoundStop();
        if (gtime) gtime->stop();
        if (pm) pm->setVisible(true);
        // The pause screen covers the whole game but its way out.
        if (DisplayObject* pb = childByName("pausebut"); pb && pm && childIndex(pb) < childIndex(pm))
            setChildIndex(pb, childIndex(pm));
        f->gameDisable = true;
        f->Pause = true;
    } else {
        f->pauseSoundPlay();
        f->gameDisable = false;
        if (gtime) gtime->start();
        if (pm) pm->setVisible(false);
        f->Pause = false;
        // Kept only for ending the pause once the bar's own buttons have taken over.
        if (barReady)
            if (DisplayObject* pb = childByName("pausebut")) {
                untap(pb, "pauseit");
                pb->setVisible(false);
            }
    }
}

// Pause is also set under the help overlay, so the flag alone is not enough; the visible pause
// screen tells the two apart. barSetupFun asks this before it hides the button.
bool GameScreen::pausedByButton() const {
    ScreenFlow* f = flow();
    DisplayObject* pm = childByName("pausemc");
    return f && f->Pause && pm && pm->visible();
}

void GameScreen::playSound(const std::string& name) {
    if (ScreenFlow* f = flow()) f->playSound(name);
}

void GameScreen::callCong() {
    // The touch listeners sit on the stage, not on this screen, so they have to be removed
    // explicitly before leaving.
    remov();
    // tvar holds the whole minutes in milliseconds and tvar1 adds the seconds: 2 min 5 s gives
    // 120000, then 125000.
    tvar = min * 60000.0;
    tvar1 = tvar + sec * 1000.0;
    MyVar.MilliSeconds = tvar1;
    MyVar.FinalGameScore = true;
    MyVar.Minutes = smin;
    MyVar.Seconds = ssec;
    if (gtime) {
        gtime->stop();
        gtime->onTick(nullptr);
    }
    // Ends the per-frame scrolling that barSetupFun started; the name must match the one used
    // there.
    removeEventListener(rt::EventType::EnterFrame, "invMoveFun");
    theStage().trace("win " + timeText(min * 60 + sec));
    if (ScreenFlow* f = flow()) f->gotoScreen("cong");
}

// Each closure reads its member when it is called, so a reader gets the current value, not the one
// at set-up.
void GameScreen::exposeFields() {
    exposeField("swipe", [this] { return rt::FieldValue(swipe); });
    exposeField("fingerX", [this] { return rt::FieldValue(fingerX); });
    exposeField("fingerY", [this] { return rt::FieldValue(fingerY); });
    exposeField("sec", [this] { return rt::FieldValue(sec); });
    exposeField("min", [this] { return rt::FieldValue(min); });
    exposeField("view", [this] { return rt::FieldValue(currentView()); });
    exposeField("held", [this] {
        std::string s;
        // Slot 0 is the empty placeholder and is skipped; two held icons give "Key1,Coin", an
        // empty bar gives "".
        for (size_t i = 1; i < andInvArray.size(); ++i) s += (i > 1 ? "," : "") + andInvArray[i]->name();
        return rt::FieldValue(s);
    });
    exposeField("invMoveNum", [this] { return rt::FieldValue(invMoveNum); });
    exposeField("str", [this] { return rt::FieldValue(str); });
}

}  // namespace game
