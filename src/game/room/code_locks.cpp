#include "code_locks.h"

#include <cstring>

#include "game/play/game_screen.h"
#include "game/services.h"
#include "runtime/text_field.h"
#include "runtime/timer.h"

namespace game {

namespace {
using V = MyVarRecord;
constexpr rt::Argb kDigitColour = 0xFFF4E8CF;  // cream on the dark glass
}  // namespace

const std::vector<CodeLockRow>& codeLocks() {
    static const std::vector<CodeLockRow> rows = {
        {.symbol = "codeLock1",
         .wheels = {{"m1", 4, "a3"}, {"m2", 4, "a4"}, {"m3", 4, "a2"}},
         .clue = &V::Clue1_check,
         .solved = &V::Check1},
        {.symbol = "codeLock2",
         .wheels = {{"n1", 5, "a4"}, {"n2", 5, "a3"}, {"n3", 5, "a3"}, {"n4", 5, "a4"}},
         .clue = &V::Clue2_check,
         .solved = &V::Check2,
         .takesIcon = "Book"},
        {.symbol = "codeLock3", .digits = "1357", .clue = &V::Clue3_check, .solved = &V::Check3, .delayMs = 400},
        {.symbol = "codeLock4",
         .wheels = {{"c1", 5, "a4"}},
         .clue = &V::Clue4_check,
         .solved = &V::Check4,
         .takesIcon = "Beaker",
         .delayMs = 200,
         .confirmButton = true,
         .button = "btn",
         .buttonControl = "Move9"},
    };
    return rows;
}

const CodeLockRow* codeLockBySymbol(const std::string& symbol) { return rowBySymbol(codeLocks(), symbol); }

bool isDigitLock(const CodeLockRow& row) { return *row.digits != 0; }

// --- the wheel locks ----------------------------------------------------------------

void WheelLock::setup() {
    lock_ = symbol() ? codeLockBySymbol(symbol()->name) : nullptr;
    HostClip::setup();
}

void WheelLock::onUnsolved() {
    if (!lock_) return;
    count_.clear();
    if (lock_->confirmButton) MyVar.*lock_->solved = false;  // lock 4's code is set anew on every showing
    for (const WheelSpec& spec : lock_->wheels)
        if (rt::Clip* wheel = clip(spec.name)) armWheel(*wheel, spec);
    if (lock_->confirmButton)
        if (rt::Clip* button = clip(lock_->button)) armButton(*button);
}

void WheelLock::armWheel(rt::Clip& wheel, const WheelSpec& spec) {
    wheel.gotoAndStop(1);
    count_[&wheel] = 0;
    rt::Clip* w = &wheel;
    wheel.exposeField("count", [this, w] { return rt::FieldValue(count_.count(w) ? count_.at(w) : 0); });
    if (mirror()) return;
    // Turn bK runs from state aK to the next; its first frame takes the lock,
    // the frame before its last gives it back, its last rests and tests.
    for (int k = 1; k <= spec.states; ++k) {
        std::string turn = "b" + std::to_string(k);
        if (!wheel.hasLabel(turn)) continue;
        int first = wheel.frameOf(turn);
        bool lastTurn = k == spec.states;
        int last = lastTurn ? wheel.totalFrames() : wheel.frameOf("a" + std::to_string(k + 1));
        wheel.addFrameScript(first, [this] { lock(); });
        wheel.addFrameScript(last - 1, [this] { unlock(); });
        wheel.addFrameScript(last, [this, w, lastTurn] {
            w->stop();
            check_Fun();
            if (lastTurn) w->gotoAndStop(1);  // back to a1, without a further test
        });
    }
    arm(&wheel, "num_Fun1", [this, w] { num_Fun1(*w); });
}

void WheelLock::num_Fun1(rt::Clip& wheel) {
    // A wheel takes a tap at every rest; it is armed again for the next one.
    arm(&wheel, "num_Fun1", [this, w = &wheel] { num_Fun1(*w); });
    cue("butsound");
    int states = 0;
    for (const WheelSpec& spec : lock_->wheels)
        if (wheel.name() == spec.name) states = spec.states;
    int& count = count_[&wheel];
    if (++count > states) count = 1;
    wheel.gotoAndPlay("b" + std::to_string(count));
}

void WheelLock::check_Fun() {
    for (const WheelSpec& spec : lock_->wheels) {
        rt::Clip* wheel = clip(spec.name);
        if (!wheel || wheel->currentFrameLabel() != spec.code) return;
    }
    if (MyVar.*lock_->solved || !(MyVar.*lock_->clue)) return;
    if (lock_->confirmButton) {  // lock 4: the code is set; the button does the rest
        MyVar.*lock_->solved = true;
        return;
    }
    cue("puzzle fix");
    open();
}

void WheelLock::open() {
    GameScreen* gs = screen();
    if (gs && *lock_->takesIcon)
        if (rt::DisplayObject* ic = gs->icon(lock_->takesIcon)) {
            ic->setVisible(false);
            gs->invSpliceFun(ic);
        }
    if (!lock_->confirmButton) lock();
    for (const WheelSpec& spec : lock_->wheels) disarm(clip(spec.name), "num_Fun1");
    if (!lock_->confirmButton) MyVar.*lock_->solved = true;
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    rt::Timer::after(theStage(), lock_->delayMs, [this, alive] {
        if (!alive.expired() && onStage()) gotoAndStop(2);
    });
}

void WheelLock::armButton(rt::Clip& button) {
    button.gotoAndStop(1);
    if (mirror()) return;
    rt::Clip* b = &button;
    if (button.totalFrames() >= 2)
        button.addFrameScript(2, [this] {
            if (!(MyVar.*lock_->solved)) return;  // pressed too early: it stays down until the view is shown again
            if (row_->alsoSolved) MyVar.*row_->alsoSolved = true;
            open();
        });
    arm(button.childByName(lock_->buttonControl), lock_->buttonControl, [this, b] {
        cue("butsound");
        b->gotoAndStop(2);
    });
}

// --- the digit lock -----------------------------------------------------------------

void DigitLock::setup() {
    lock_ = symbol() ? codeLockBySymbol(symbol()->name) : nullptr;
    HostClip::setup();
}

int DigitLock::digitCount() const { return lock_ ? int(std::strlen(lock_->digits)) : 0; }

rt::TextField* DigitLock::field(int k) const {
    return dynamic_cast<rt::TextField*>(childByName("txt" + std::to_string(k)));
}

// The focus mark shows only over a field that has the focus.
void DigitLock::onShown() {
    rt::DisplayObject* mark = childByName("focus");
    if (!mark) return;
    if (rt::DisplayObject* first = childByName("win1")) {
        rt::Rect r = first->bounds(this);
        markOffset_ = {mark->x() - r.x, mark->y() - r.y};
    }
    mark->setVisible(false);
}

void DigitLock::onUnsolved() {
    if (mirror()) return;
    for (int k = 1; k <= digitCount(); ++k) {
        rt::DisplayObject* window = childByName("win" + std::to_string(k));
        if (!window) continue;
        rt::Rect r = window->bounds(this);
        auto txt = std::make_shared<rt::TextField>();
        txt->setName("txt" + std::to_string(k));
        rt::TextStyle style;
        style.size = r.height * 0.7;
        style.bold = true;
        style.color = kDigitColour;
        style.align = rt::TextAlign::Center;
        txt->setStyle(style);
        txt->setSize(r.width, r.height);
        txt->setPosition(r.x, r.y + r.height * 0.1);
        txt->setInput(true);
        txt->setRestrict("0-9");
        txt->setMaxChars(1);
        txt->setTabIndex(k);
        addChild(txt);
        rt::TextField* t = txt.get();
        txt->addEventListener(rt::EventType::Change, "clickfun", [this, k](rt::Event&) { clickfun(k); });
        txt->addEventListener(rt::EventType::FocusIn, "checkFocus", [this, t](rt::Event&) { checkFocus(*t); });
        // A tap elsewhere (the help button, the bar) takes the focus away: the
        // mark goes with it, so it never promises typing that goes nowhere.
        txt->addEventListener(rt::EventType::FocusOut, "hideFocus", [this](rt::Event&) {
            if (!theStage().focus()) showFocus(nullptr);
        });
    }
    if (rt::TextField* first = field(1)) theStage().setFocus(first);
}

void DigitLock::checkFocus(rt::TextField& f) {
    f.setText("");  // a field taken again is emptied for a new digit
    showFocus(&f);
}

// The brass mark stands over the window whose field has the focus; it is
// drawn over win1, and keeps that offset to each window.
void DigitLock::showFocus(rt::TextField* f) {
    rt::DisplayObject* mark = childByName("focus");
    if (!mark) return;
    mark->setVisible(f != nullptr);
    rt::DisplayObject* window = f ? childByName("win" + f->name().substr(3)) : nullptr;
    if (!window) return;
    bringToFront(mark);
    rt::Rect r = window->bounds(this);
    mark->setPosition(r.x + markOffset_.x, r.y + markOffset_.y);
}

void DigitLock::clickfun(int k) {
    cue("butsound");
    rt::TextField* next = nullptr;
    const int digits = digitCount();
    for (int i = k; i <= digits && !next; ++i)
        if (field(i) && field(i)->text().empty()) next = field(i);
    for (int i = 1; i <= digits && !next; ++i)
        if (field(i) && field(i)->text().empty()) next = field(i);
    theStage().setFocus(next);
    if (!next) showFocus(nullptr);
    if (digits == 0) return;
    for (int i = 0; i < digits; ++i)
        if (!field(i + 1) || field(i + 1)->text() != std::string(1, lock_->digits[i])) return;
    if (MyVar.*lock_->solved || !(MyVar.*lock_->clue)) return;
    lock();
    cue("puzzle fix");
    for (int i = 1; i <= digits; ++i) {
        rt::TextField* f = field(i);
        f->setInput(false);
        f->removeEventListener(rt::EventType::Change, "clickfun");
        f->removeEventListener(rt::EventType::FocusIn, "checkFocus");
        f->removeEventListener(rt::EventType::FocusOut, "hideFocus");
    }
    theStage().setFocus(nullptr);
    showFocus(nullptr);
    MyVar.*lock_->solved = true;
    std::weak_ptr<DisplayObject> alive = weak_from_this();
    rt::Timer::after(theStage(), lock_->delayMs, [this, alive] {
        if (!alive.expired() && onStage()) gotoAndStop(2);
    });
}

}  // namespace game
