/*
 * Plays the moves of the level model on the real game and reads back the state the game reaches.
 * The constructor starts the app on a headless platform and taps through to the play screen. Each
 * move then goes through `input`, which finds its objects by path and turns it into touches or
 * keys. `perform` waits until the game rests, while `performStopping` halts at the first frame
 * with the wanted state. Stage and platform share one clock and one trace, both advanced here. The
 * progress flags are global, so building another driver resets them.
 */
#include "level_driver.h"

#include <cmath>
#include <stdexcept>
#include <cstdlib>
#include <set>

#include "art/sounds/sounds.h"
#include "game/classes.h"
#include "game/entry.h"
#include "game/play/drop_rules.h"
#include "game/play/game_screen.h"
#include "game/play/hit_test.h"
#include "game/room/brush_areas.h"
#include "game/play/view_table.h"
#include "game/room/code_locks.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "hosts/headless/headless_platform.h"
#include "hosts/cairo/font_caches.h"
#include "hosts/cairo/stage_render.h"
#include "runtime/clip.h"
#include "runtime/text_field.h"

namespace levelproof {

using game::MyVar;
using game::solver::Move;
using game::solver::MoveKind;

namespace {
// One finger makes every touch, so a press, its moves and its release must carry the same id.
constexpr int kTouch = 1;
constexpr int kQuietFrames = 3;  // nothing locked, playing, tweening or timed for this long
// 900 frames, half a minute at 30 frames a second: the limit for a view that never comes to rest.
constexpr int kMostFrames = 30 * 30;

// An empty path names the view's own clip, without a trailing dot. With the path "box1" the result
// ends in ".box1".
std::string contentPath(const std::string& view, const std::string& path) {
    return "gameAll.games." + game::viewContentName(view) + (path.empty() ? "" : "." + path);
}
}  // namespace

LevelDriver::LevelDriver(const game::solver::LevelModel& model, std::uint64_t seed) : model_(model) {
    // The flags outlive a driver, so those of an earlier run are cleared before the app starts and
    // can read them.
    MyVar = game::MyVarRecord();
    stage_ = std::make_unique<rt::Stage>(game::library(), 30, seed, 800, 480);
    // Platform and stage write into the same `trace_`, which `settle` watches for activity. Both
    // sinks capture `this`, so the driver must stay at its address.
    platform_ = std::make_unique<hosts::HeadlessPlatform>([this](const std::string& l) { trace_.push_back(l); });
    // Every request is answered at once with an empty 200, so no run depends on a network.
    platform_->setHttpResponder([](const std::string&) -> std::optional<rt::HttpResult> {
        rt::HttpResult r;
        r.ok = true;
        r.status = 200;
        return r;
    });
    // The sounds are registered before the app starts, because playing an unknown name gives
    // handle 0 and an extra debug line.
    platform_->registerSilence(art::soundNames(), 0.1);
    stage_->setTraceSink([this](const std::string& l) { trace_.push_back(l); });
    platform_->setVideoOffline(true);
    game::startApp(*stage_, *platform_);
    frames(2);
    tap(stage_->document()->findPath("gameAll.playbtn"));
    tap(stage_->document()->findPath("gameAll.skipbtn"));
    frames(10);
    // The first move must start from a game at rest, like the later ones.
    settle();
}

// Returns the words on the panel, or a text in angle brackets that says which step of the way
// failed.
std::string LevelDriver::walkthroughStep(const std::string& png) {
    // Offline, the video service's script fails to load: the panel offers
    // its close button at once.
    platform_->sendVideoEvent(rt::VideoEvent::Error, 0);
    frames(1);
    rt::DisplayObject* bar = gs().childByName("speedControl");
    if (!tap(bar ? bar->childByName("helpBut") : nullptr)) return "<no help button>";
    frames(8);
    rt::DisplayObject* help = gs().childByName("HelpMc");
    if (!help || !tap(help->childByName("wthrwMc"))) return "<no walkthrough button>";
    frames(2);
    rt::DisplayObject* panel = gs().childByName("wthrough1");
    auto* step = panel ? dynamic_cast<rt::TextField*>(panel->childByName("step")) : nullptr;
    if (!panel || !panel->visible() || !step) return "<no walkthrough panel>";
    // The words are copied before the close button is tapped, since the field may go away with its
    // panel.
    std::string words = step->text();
    if (!png.empty()) hosts::writeStagePng(*stage_, png, 1.0, nullptr);
    if (!tap(panel->childByName("wclsBtn"))) return "<no close button>";
    settle();
    return words;
}

LevelDriver::~LevelDriver() {
    // The stage goes first: the game on it was started with a reference to the platform and may
    // still use it while being torn down.
    stage_.reset();
    platform_.reset();
    hosts::releaseFontCaches();  // walkthroughStep may have drawn text
}

double LevelDriver::now() const { return stage_->now(); }

// Gives null when any link is missing, which happens once the play screen has been left. The cast
// relies on the constructor having started the app, which puts an AppRoot on the stage.
game::GameScreen* LevelDriver::screen() const {
    auto* root = static_cast<game::AppRoot*>(stage_->document());
    game::ScreenFlow* flow = root ? root->gameAll() : nullptr;
    return flow ? flow->games() : nullptr;
}

// For code that cannot go on without the play screen. Callers that may run after the escape ask
// `screen()` first.
game::GameScreen& LevelDriver::gs() const {
    game::GameScreen* s = screen();
    if (!s) throw std::logic_error("the play screen is gone");
    return *s;
}

void LevelDriver::frames(int n) {
    // The platform is pumped after every single frame, so that its outcomes reach the game in the
    // frame they fall due and not all at the end.
    for (int i = 0; i < n; ++i) {
        stage_->advanceFrames(1);
        platform_->pump(stage_->now());
    }
}

void LevelDriver::waitMs(double ms) {
    // Counting in whole microseconds avoids rounding drift. 700 ms is 700000, or 70 steps of
    // 10000; a shorter last step lands exactly on the target.
    const std::int64_t target = stage_->nowUs() + std::llround(ms * 1000);
    while (stage_->nowUs() < target) {
        stage_->advanceUs(std::min<std::int64_t>(10000, target - stage_->nowUs()));
        platform_->pump(stage_->now());
    }
}

namespace {
// Looks through the whole tree under `o`. A clip with a single frame is passed over even when
// marked as playing, because it has nothing to advance to and would keep the view busy for ever.
bool playing(const rt::DisplayObject& o) {
    if (o.kind() == rt::ObjectKind::Clip) {
        const auto& c = static_cast<const rt::Clip&>(o);
        if (c.isPlaying() && c.totalFrames() > 1) return true;
    }
    for (const auto& child : o.children())
        if (playing(*child)) return true;
    return false;
}
}  // namespace

bool LevelDriver::busy() const {
    // Checked first because `gs()` throws without a play screen. Below, just the content of the
    // current view is searched, so a clip playing elsewhere on the screen does not hold up
    // `settle`.
    if (congratulated() || !screen()) return false;
    if (gs().swipe || stage_->runningTweens() > 0 || stage_->countedTimers() > 0) return true;
    rt::DisplayObject* content = gs().viewContent();
    return content && playing(*content);
}

// Joins the view, one digit per flag and the held icons into one string, such as "view|010|key",
// so that a single comparison finds any change.
std::string LevelDriver::snapshot() const {
    std::string s = view() + "|";
    for (const game::FlagEntry& f : game::progressFlags()) s += MyVar.*f.field ? '1' : '0';
    for (const std::string& h : heldList()) s += "|" + h;
    return s;
}

// The game rests after three quiet frames in a row. A change in the snapshot, a new trace line or
// a busy stage sets the count back to zero, so activity after two quiet frames means waiting for
// three more. The frame limit ends the wait without an error.
void LevelDriver::settle() {
    int quiet = 0, total = 0;
    std::string last = snapshot();
    // The length of the trace catches activity that no flag shows, such as a sound being started.
    size_t traced = trace_.size();
    while (quiet < kQuietFrames && total < kMostFrames) {
        frames(1);
        ++total;
        view();  // remembered for after the play screen has gone
        std::string now = snapshot();
        bool changed = now != last || trace_.size() != traced || busy();
        last = now;
        traced = trace_.size();
        quiet = changed ? 0 : quiet + 1;
        if (congratulated()) break;
    }
}

bool LevelDriver::congratulated() const {
    auto* root = static_cast<game::AppRoot*>(stage_->document());
    game::ScreenFlow* flow = root ? root->gameAll() : nullptr;
    // Either sign is enough: the flag in the record, or the flow standing on its "cong" frame.
    return MyVar.FinalGameScore || (flow && flow->currentFrameLabel() == "cong");
}

// Once the congratulation screen is up, the view the escape happened in.
std::string LevelDriver::view() const {
    if (congratulated() || !screen()) return lastView_;
    // Each call refreshes the remembered view, which is why `settle` calls this every frame even
    // though it ignores the result.
    lastView_ = gs().currentView();
    return lastView_;
}

std::vector<std::string> LevelDriver::heldList() const {
    std::vector<std::string> out;
    if (!screen()) return out;
    const auto& held = gs().andInvArray;
    // Starts at 1, as the first slot of the array is not counted as a held item. The order is
    // kept, because the comparison with the model includes it.
    for (size_t i = 1; i < held.size(); ++i) out.push_back(held[i]->name());
    return out;
}

std::vector<bool> LevelDriver::state() const {
    return game::solver::stateOfPlay(model_, MyVar, heldList(), view());
}

// Looks the object up afresh on each call. The pointer should not be kept across frames, since a
// view may rebuild its clips.
rt::DisplayObject* LevelDriver::inView(const std::string& path) const {
    return stage_->document()->findPath(contentPath(gs().currentView(), path));
}

bool LevelDriver::reaches(rt::Point p, const rt::DisplayObject* o) const {
    // The topmost object at a point is often a child of the one wanted, so its parents are
    // searched too. If something else covers `o`, the walk misses it.
    for (rt::DisplayObject* t = stage_->targetAt(p); t; t = t->parent())
        if (t == o) return true;
    return false;
}

// The middle of the object, or the nearest point of its drawing a press reaches.
rt::Point LevelDriver::touchPoint(rt::DisplayObject* o) const {
    rt::Rect b = o->bounds(nullptr);
    rt::Point c{b.x + b.width / 2, b.y + b.height / 2};
    if (reaches(c, o)) return c;
    // Searches rings of radius 2, 4, 6 and so on, with 16 points on each, 22.5 degrees apart. The
    // first hit is therefore on the smallest ring that has one.
    for (double r = 2; r < std::max(b.width, b.height); r += 2)
        for (int a = 0; a < 16; ++a) {
            rt::Point p{c.x + r * std::cos(a * M_PI / 8), c.y + r * std::sin(a * M_PI / 8)};
            if (reaches(p, o)) return p;
        }
    // Not-a-number marks that no point was found; callers test `x` before they press.
    return {NAN, NAN};
}

// Press and release happen with no frame between them, and no time passes here: the caller
// advances the clock. False means that the object is missing or cannot be reached.
bool LevelDriver::tap(rt::DisplayObject* o) {
    if (!o) return false;
    rt::Point p = touchPoint(o);
    if (std::isnan(p.x)) return false;
    stage_->pointerDown(kTouch, p);
    stage_->pointerUp(kTouch, p);
    return true;
}

void LevelDriver::scroll(const char* arrow) {
    rt::DisplayObject* a = gs().childByName(arrow);
    if (!a) return;
    rt::Point p = touchPoint(a);
    if (std::isnan(p.x)) return;
    stage_->pointerDown(kTouch, p);
    // Unlike a tap, the arrow is held for one frame, so that the bar sees it pressed.
    frames(1);
    stage_->pointerUp(kTouch, p);
    // Waits until the bar has stopped moving, because a touch point found during the slide would
    // be out of date. 120 frames is the limit.
    for (int i = 0; i < 120 && gs().invMoveNum != 0; ++i) frames(1);
}

rt::DisplayObject* LevelDriver::reachableIcon(const std::string& icon) {
    rt::DisplayObject* ic = gs().icon(icon);
    if (!ic) return nullptr;
    if (!std::isnan(touchPoint(ic).x)) return ic;
    // Each arrow is tried once, left and then right. The bar stays where the last scroll left it,
    // so the next search starts from there.
    for (const char* arrow : {"Larrow", "Rarrow"}) {
        scroll(arrow);
        if (!std::isnan(touchPoint(ic).x)) return ic;
    }
    return nullptr;
}

// Settles even after an error, so that the next move still starts from a game at rest.
std::string LevelDriver::perform(const Move& m) {
    std::string error = input(m);
    settle();
    return error;
}

std::string LevelDriver::performStopping(const Move& m, const std::vector<bool>& atGap) {
    std::string error = input(m);
    if (!error.empty()) return error;
    std::vector<bool> want = atGap;
    // The gap bits are cleared, so that the match rests on the other parts of the state.
    for (int bit : model_.vars.gapBits) want[size_t(bit)] = false;
    // At least one frame: a gap lies between frames, after the one that gives the lock back.
    for (int f = 0; f < kMostFrames; ++f) {
        frames(1);
        if (!screen() || congratulated()) break;
        // Both must hold in the same frame: the input lock is free, so the next move can act, and
        // the whole state equals the wanted one.
        if (!gs().swipe && state() == want) return "";
    }
    return "the game never stood in the gap with the input lock free";
}

// Makes the gestures of a move and returns an empty string if they could be made. Whether they had
// the right effect is judged later from the state.
std::string LevelDriver::input(const Move& m) {
    std::string error;
    switch (m.kind) {
        case MoveKind::Turn:
        case MoveKind::Back:
        case MoveKind::CloseInspect:
            if (!tap(gs().childByName(m.subject))) error = "no " + m.subject + " to tap";
            break;
        case MoveKind::Hotspot:
        case MoveKind::Tap:
            // The two kinds keep the path in different fields: a hotspot in `subject`, a tap in
            // `target`.
            if (!tap(inView(m.kind == MoveKind::Hotspot ? m.subject : m.target))) error = "cannot tap " + m.target;
            break;
        case MoveKind::Inspect: {
            rt::DisplayObject* ic = reachableIcon(m.subject);
            if (!ic) {
                error = "the icon " + m.subject + " cannot be pressed";
                break;
            }
            rt::Point p = touchPoint(ic);
            stage_->pointerDown(kTouch, p);
            stage_->pointerUp(kTouch, p);
            break;
        }
        case MoveKind::Take: error = take(m); break;
        case MoveKind::Drop: error = drop(m); break;
        case MoveKind::EnterCode: error = enterCode(m); break;
        case MoveKind::Chase: error = chase(m); break;
    }
    return error;
}

// An item on the shelf hides behind a block: the block is tapped aside first.
std::string LevelDriver::take(const Move& m) {
    rt::DisplayObject* item = inView(m.target);
    if (!item) return "no " + m.target + " in " + gs().currentView();
    // Every round taps whatever covers the middle of the item and gives it 700 ms to move aside.
    // It stops early when nothing lies there, as there is then nothing to move.
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (tap(item)) return "";
        rt::Rect b = item->bounds(nullptr);
        rt::DisplayObject* cover = stage_->targetAt({b.x + b.width / 2, b.y + b.height / 2});
        if (!cover) break;
        rt::Point p{b.x + b.width / 2, b.y + b.height / 2};
        stage_->pointerDown(kTouch, p);
        stage_->pointerUp(kTouch, p);
        waitMs(700);
    }
    return "cannot reach " + m.target;
}

std::string LevelDriver::drop(const Move& m) {
    rt::DisplayObject* target = inView(m.target);
    if (!target) return "no " + m.target + " in " + gs().currentView();
    rt::DisplayObject* ic = reachableIcon(m.subject);
    if (!ic) return "the icon " + m.subject + " cannot be pressed";
    rt::Rect b = target->bounds(nullptr);
    rt::Point from = touchPoint(ic), to{b.x + b.width / 2, b.y + b.height / 2};
    stage_->pointerDown(kTouch, from);
    // The finger travels in quarters of the way, so the game sees a drag and not a jump: from x =
    // 100 to 300 it passes 150, 200 and 250.
    for (int i = 1; i <= 4; ++i)
        stage_->pointerMove(kTouch, {from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4});
    // On the brush board the icon's pixels must meet this area's alone.
    if (m.target.find(".b") != std::string::npos && m.target.find(".mchit") != std::string::npos) {
        if (!isolateArea(*ic, *target, to)) {
            // The finger is lifted on failure too, or the touch would still be down when the next
            // move begins.
            stage_->pointerUp(kTouch, {0, 0});
            return "no point where the " + m.subject + " meets " + m.target + " without the eye's area";
        }
    }
    stage_->pointerUp(kTouch, to);
    return "";
}

// Moves the dragged icon over the area's hit shape to where it meets the
// fewest other areas still to wipe, and never the eye's area unless aimed at;
// `at` is left there.
bool LevelDriver::isolateArea(rt::DisplayObject& icon, rt::DisplayObject& hit, rt::Point& at) {
    rt::DisplayObject* board = inView("box1");
    struct Other {
        rt::DisplayObject* hit;
        bool eye;
    };
    std::vector<Other> others;
    for (int k = 1; k <= 9; ++k) {
        rt::DisplayObject* o = board ? board->findPath(game::areaHitPath(k)) : nullptr;
        // Areas already wiped are left out, since meeting them again costs nothing.
        if (o && o != &hit && !(MyVar.*game::areaFlag(k))) others.push_back({o, k == game::kEyeArea});
    }
    bool aimedAtEye = board && board->findPath(game::areaHitPath(game::kEyeArea)) == &hit;
    rt::Rect b = hit.bounds(nullptr);
    // Larger than any real score, so it also means that no point has been found yet.
    int best = 1 << 20;
    // One point in the middle, then rings 3 apart with 24 points each. The search ends as soon as
    // a point meets no other area.
    for (double r = 0; r <= std::max(b.width, b.height) && best > 0; r += 3)
        for (int a = 0; a < (r == 0 ? 1 : 24) && best > 0; ++a) {
            rt::Point p{b.x + b.width / 2 + r * std::cos(a * M_PI / 12), b.y + b.height / 2 + r * std::sin(a * M_PI / 12)};
            // The icon is really dragged to each point, because the hit test compares the objects
            // where they stand now.
            stage_->pointerMove(kTouch, p);
            if (!game::HitTest::complexHitTestObject(icon, hit, 1)) continue;
            int met = 0;
            for (const Other& o : others)
                if (game::HitTest::complexHitTestObject(icon, *o.hit, 1)) met += o.eye || aimedAtEye ? 1000 : 1;
            if (met < best && met < 1000) {
                best = met;
                at = p;
            }
        }
    if (best >= 1000) return false;
    // The last point tried need not be the best one, so the icon is dragged back before the caller
    // lets go.
    stage_->pointerMove(kTouch, at);
    return true;
}

// Wheels turned one step a tap until each shows its code; digits typed.
std::string LevelDriver::enterCode(const Move& m) {
    const game::CodeLockRow* lock = game::codeLockBySymbol(m.subject);
    if (!lock) return "no code lock " + m.subject;
    if (game::isDigitLock(*lock)) {
        for (const char* d = lock->digits; *d; ++d) {
            // With no field taking digits (the focus went with a tap elsewhere),
            // a finger taps the window of the digit first.
            if (!stage_->focus() && !tap(inView(m.target + ".txt" + std::to_string(d - lock->digits + 1))))
                return "no window for the digit " + std::string(1, *d);
            // Each key gets a frame of its own, so the game handles one digit before the next
            // arrives. The windows are numbered from 1: the first digit belongs to "txt1".
            stage_->keyDown(rt::Key::Character, char32_t(*d));
            frames(1);
        }
        return "";
    }
    for (const game::WheelSpec& w : lock->wheels) {
        // Found again after every frame: a view may make its clips afresh.
        auto wheelNow = [&] { return dynamic_cast<rt::Clip*>(inView(m.target + "." + w.name)); };
        if (!wheelNow()) return std::string("no wheel ") + w.name;
        // Two full rounds at most: a wheel with 10 states gets up to 20 taps.
        for (int turn = 0; turn < 2 * w.states; ++turn) {
            rt::Clip* wheel = wheelNow();
            if (!wheel) return "";  // the lock opened
            if (wheel->currentFrameLabel() == w.code) break;
            if (!tap(wheel)) return std::string("cannot turn ") + w.name;
            // The label is read again once the wheel has stopped and the input lock is free, with
            // 30 frames as the limit.
            for (int f = 0; f < 30; ++f) {
                rt::Clip* turning = wheelNow();
                if (!turning || !(turning->isPlaying() || gs().swipe)) break;
                frames(1);
            }
        }
    }
    return "";
}

// The finger held on the lens, moved with it each frame, until the meter is full.
std::string LevelDriver::chase(const Move& m) {
    rt::DisplayObject* lens = inView(m.target);
    if (!lens) return "no lens in " + gs().currentView();
    rt::Point p = touchPoint(lens);
    if (std::isnan(p.x)) return "the lens cannot be touched";
    stage_->pointerDown(kTouch, p);
    for (int i = 0; i < 90; ++i) {
        frames(1);
        // The lens is looked up every frame, and its absence or hiding ends the chase; otherwise
        // the finger follows its middle for up to 90 frames.
        lens = inView(m.target);
        if (!lens || !lens->visible()) break;
        rt::Rect b = lens->bounds(nullptr);
        p = {b.x + b.width / 2, b.y + b.height / 2};
        stage_->pointerMove(kTouch, p);
    }
    // Released at the last point followed, so that no touch is left down for the next move.
    stage_->pointerUp(kTouch, p);
    return "";
}

}  // namespace levelproof
