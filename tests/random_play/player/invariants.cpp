/*
 * Checks the state of a running play session after each step and words what it finds as text
 * lines. A table of surfaces that should stop the game, each with its own test for showing, feeds
 * the queries on what shows, what pauses and which panels stand without the help overlay.
 * InvariantChecker::afterStep combines those queries with the checks of the item bar, the drawn
 * pictures and the input lock. Several of its rules compare the session with the sample kept from
 * the previous call, so it has to be called in step order, and the first call can only judge the
 * present moment.
 */
#include "invariants.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/play/drop_rules.h"
#include "game/play/game_screen.h"
#include "game/play/view_table.h"
#include "game/room/item_pictures.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "motion.h"

namespace randomplay {

namespace {

// Distance in x between icons held one after the other; barFaults multiplies it by the difference
// of their places in the held list.
constexpr double kSlot = 100;
// Positions are doubles, so barFaults accepts a difference up to this much instead of asking for
// equality.
constexpr double kTolerance = 0.01;

// An object counts as visible only if it and each of its ancestors are. A null start gives true,
// so callers test the pointer first.
bool chainVisible(const rt::DisplayObject* o) {
    for (; o; o = o->parent())
        if (!o->visible()) return false;
    return true;
}

// A child of GameScreen that shows: visible, on the stage, its middle on the screen.
bool screenPartShows(const PlaySession& s, const char* name) {
    game::GameScreen* gs = s.games();
    rt::DisplayObject* o = gs ? gs->childByName(name) : nullptr;
    if (!o || !o->onStage() || !chainVisible(o)) return false;
    // The middle decides, not the edges: a panel that is visible but parked beside the stage, or
    // has slid more than half out, does not count as showing. The upper limits are exclusive, so
    // on a stage 800 wide a middle at x 800 is already off.
    rt::Rect b = o->bounds(nullptr);
    double mx = b.x + b.width / 2, my = b.y + b.height / 2;
    return mx >= 0 && my >= 0 && mx < s.stage().width() && my < s.stage().height();
}

// Looks at the areas 1 to 9 of the current target; with no target, or with an area that is absent
// or not a clip, nothing counts as playing.
bool brushAreaPlays(const game::GameScreen& gs) {
    rt::Clip* board = gs.target();
    for (int k = 1; board && k <= 9; ++k) {
        rt::DisplayObject* area = board->findPath(game::areaPath(k));
        if (area && area->kind() == rt::ObjectKind::Clip && static_cast<rt::Clip*>(area)->isPlaying()) return true;
    }
    return false;
}

// Asks the screen flow, not the game screen, so the dialog is found even while no game screen
// exists.
bool dialogShows(const PlaySession& s) {
    game::ScreenFlow* f = s.flow();
    rt::DisplayObject* d = f ? f->exitBg() : nullptr;
    return d && d->onStage() && chainVisible(d);
}

std::string names(const std::vector<const PausingSurface*>& v) {
    std::string out;
    for (const PausingSurface* p : v) out += (out.empty() ? "" : ", ") + std::string(p->name);
    return out;
}

// The game stands paused: its own pause, or the app in the background.
bool gamePaused(const PlaySession& s) {
    game::ScreenFlow* f = s.flow();
    return (f && f->Pause) || !s.stage().active();
}

// Every item picture under `o` that is drawn: the clip of symbol
// "item.<Item>" under the item's name in lower case, it and its ancestors
// visible and not transparent.
void drawnPictures(const rt::DisplayObject& o, bool drawn, std::vector<const rt::DisplayObject*>& out) {
    // Hiding is inherited: once an object is invisible or has alpha 0, its whole subtree is left
    // out.
    drawn = drawn && o.visible() && o.alpha() > 0;
    if (!drawn) return;
    if (o.kind() == rt::ObjectKind::Clip) {
        const rt::SymbolDef* def = static_cast<const rt::Clip&>(o).symbol();
        static const std::string kItem = "item.";
        // Both the symbol and the instance name must fit: a clip of symbol "item.Brush" counts
        // when it is named "brush", but not under another name.
        if (def && def->name.compare(0, kItem.size(), kItem) == 0 &&
            o.name() == game::lowerCase(def->name.substr(kItem.size())))
            out.push_back(&o);
    }
    for (const rt::DisplayObjectPtr& c : o.children()) drawnPictures(*c, drawn, out);
}

std::string number(double v) {
    std::ostringstream ss;
    ss << v;
    return ss.str();
}

}  // namespace

// The rows live in a static vector that never changes, so pointers to them stay valid between
// calls. The other functions rely on this when they compare surfaces by address, also across
// steps.
const std::vector<PausingSurface>& pausingSurfaces() {
    static const std::vector<PausingSurface> rows = {
        {.name = "the pause/exit dialog",
         .group = SurfaceGroup::Dialog,
         .shows = dialogShows,
         .silencesMusic = true,
         .overTheOverlay = false},
        {.name = "the help overlay",
         .group = SurfaceGroup::Help,
         .shows = [](const PlaySession& s) { return screenPartShows(s, "HelpMc"); },
         .silencesMusic = false,
         .overTheOverlay = false},
        {.name = "the instructions panel",
         .group = SurfaceGroup::Help,
         .shows = [](const PlaySession& s) { return screenPartShows(s, "instMc"); },
         .silencesMusic = false,
         .overTheOverlay = true},
        {.name = "the category menu",
         .group = SurfaceGroup::Help,
         .shows = [](const PlaySession& s) { return screenPartShows(s, "catMc"); },
         .silencesMusic = false,
         .overTheOverlay = true},
        {.name = "the catalogue",
         .group = SurfaceGroup::Help,
         .shows = [](const PlaySession& s) { return screenPartShows(s, "moreMc"); },
         .silencesMusic = false,
         .overTheOverlay = true},
        {.name = "the walkthrough panel",
         .group = SurfaceGroup::Help,
         .shows = [](const PlaySession& s) { return screenPartShows(s, "wthrough1"); },
         .silencesMusic = true,
         .overTheOverlay = false},
        {.name = "the pause screen",
         .group = SurfaceGroup::PauseScreen,
         .shows = [](const PlaySession& s) { return screenPartShows(s, "pausemc"); },
         .silencesMusic = true,
         .overTheOverlay = false},
    };
    return rows;
}

std::vector<const PausingSurface*> surfacesShowing(const PlaySession& session) {
    // Finding what shows measures the panels' drawings: kept until the stage
    // next changes what it shows (which is also when a host draws it again).
    struct Kept {
        const PlaySession* session = nullptr;
        // Compared along with the address, because a later session may be built at the address of
        // one already destroyed.
        std::uint64_t serial = 0, version = 0;
        int width = 0, height = 0;
        std::vector<const PausingSurface*> showing;
    };
    static Kept kept;
    const rt::Stage& st = session.stage();
    // The size is compared as well as the version, since whether a panel's middle is on the screen
    // depends on the stage's width and height.
    if (kept.session == &session && kept.serial == session.serial() && kept.version == const_cast<rt::Stage&>(st).root().subtreeVersion() &&
        kept.width == st.width() && kept.height == st.height())
        return kept.showing;
    std::vector<const PausingSurface*> out;
    for (const PausingSurface& p : pausingSurfaces())
        if (p.shows(session)) out.push_back(&p);
    // The version is read again after the tests have run, so a change made while measuring would
    // not by itself make this result stale.
    kept = {&session, session.serial(), const_cast<rt::Stage&>(st).root().subtreeVersion(), st.width(), st.height(), out};
    return out;
}

// With the instructions panel showing alone, the result is that panel; with the help overlay
// showing too, it is empty. The overlay is recognised by its name, which must stay the same as in
// the table.
std::vector<const PausingSurface*> panelsLeftOpen(const std::vector<const PausingSurface*>& showing) {
    std::vector<const PausingSurface*> out;
    static const std::string kOverlay = "the help overlay";
    bool overlay =
        std::any_of(showing.begin(), showing.end(), [](const PausingSurface* p) { return p->name == kOverlay; });
    for (const PausingSurface* p : showing)
        if (p->overTheOverlay && !overlay) out.push_back(p);
    return out;
}

std::vector<const PausingSurface*> panelsLeftOpen(const PlaySession& session) {
    return panelsLeftOpen(surfacesShowing(session));
}

// When panels left open are a known matter, they are not expected to pause the game and are taken
// out here. So an instructions panel without the overlay pauses nothing if the flag is true, and
// still counts if it is false.
std::vector<const PausingSurface*> surfacesPausing(const std::vector<const PausingSurface*>& showing,
                                                   bool panelsLeftOpenKnown) {
    std::vector<const PausingSurface*> out = showing;
    if (!panelsLeftOpenKnown) return out;
    std::vector<const PausingSurface*> left = panelsLeftOpen(showing);
    out.erase(std::remove_if(out.begin(), out.end(),
                             [&](const PausingSurface* p) {
                                 return std::find(left.begin(), left.end(), p) != left.end();
                             }),
              out.end());
    return out;
}

std::vector<const PausingSurface*> surfacesPausing(const PlaySession& session, bool panelsLeftOpenKnown) {
    return surfacesPausing(surfacesShowing(session), panelsLeftOpenKnown);
}

bool groupShowing(const PlaySession& session, SurfaceGroup group) {
    for (const PausingSurface* p : surfacesShowing(session))
        if (p->group == group) return true;
    return false;
}

std::vector<std::string> barFaults(const PlaySession& session) {
    std::vector<std::string> faults;
    game::GameScreen* gs = session.games();
    // Entry 0 of both lists is skipped throughout, so a bar without a slot 1 or a held list
    // without an entry 0 gives nothing to check.
    if (!gs || gs->invArray.size() < 2 || gs->andInvArray.empty()) return faults;
    std::vector<rt::DisplayObject*> held(gs->andInvArray.begin() + 1, gs->andInvArray.end());
    auto isHeld = [&](const rt::DisplayObject* ic) { return std::find(held.begin(), held.end(), ic) != held.end(); };
    for (size_t i = 0; i < held.size(); ++i) {
        if (!held[i]) {
            faults.push_back("an empty entry in the held list");
            // The checks below dereference each held entry, so a null one ends the check here.
            return faults;
        }
        // Only later entries are searched, so a pair is told once and not from both sides; an icon
        // held three times gives two lines.
        if (std::find(held.begin() + long(i) + 1, held.end(), held[i]) != held.end())
            faults.push_back(held[i]->name() + " is held twice");
    }
    // Held icons a view hides for a while: the one whose close-up view shows,
    // and the Brush while an area it touched plays (it shows again as the
    // area comes to rest, a frame after the input lock is free).
    const game::InspectRow* closeUp = game::inspectByView(gs->currentView());
    auto hiddenForAWhile = [&](const rt::DisplayObject* ic) {
        return (closeUp && ic->name() == closeUp->item) || (ic->name() == "Brush" && brushAreaPlays(*gs));
    };
    // Slots and held list must agree both ways: a visible icon has to be held, and a held one has
    // to be visible unless it is hidden for a while. Empty slots are passed over.
    for (size_t slot = 1; slot < gs->invArray.size(); ++slot) {
        rt::DisplayObject* ic = gs->invArray[slot];
        if (!ic) continue;
        if (ic->visible() && !isHeld(ic)) faults.push_back(ic->name() + " shows in the bar but is not held");
        if (!ic->visible() && isHeld(ic) && !hiddenForAWhile(ic))
            faults.push_back(ic->name() + " is held but does not show");
    }
    // One slot each, in the held order: every icon but the dragged one stands
    // a whole number of slots from the first, as many as their places apart.
    rt::DisplayObject* dragged = game::MyVar.IsClick ? gs->curinvMc : nullptr;
    const rt::DisplayObject* first = nullptr;
    size_t firstIndex = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        rt::DisplayObject* ic = held[i];
        if (ic == dragged) continue;
        if (std::fabs(ic->y() - gs->values) > kTolerance)
            faults.push_back(ic->name() + " stands off the bar's row (y " + number(ic->y()) + ")");
        // The first icon not being dragged is the anchor, so the bar may stand at any offset; only
        // the distances are checked.
        if (!first) {
            first = ic;
            firstIndex = i;
            continue;
        }
        // If the first of three icons is dragged and the second stands at x 250, firstIndex is 1
        // and the third must stand at 250 + 100 * (2 - 1) = 350. The dragged icon's place stays
        // reserved in the count.
        double want = first->x() + kSlot * double(i - firstIndex);
        if (std::fabs(ic->x() - want) > kTolerance)
            faults.push_back(ic->name() + " stands at x " + number(ic->x()) + ", not in its slot at " + number(want) +
                             " (held " + std::to_string(i + 1) + " of " + std::to_string(held.size()) + ")");
    }
    return faults;
}

std::vector<std::string> pictureFaults(const PlaySession& session) {
    std::vector<std::string> faults;
    game::GameScreen* gs = session.games();
    if (!gs) return faults;
    std::vector<const rt::DisplayObject*> drawn;
    // The walk only goes down from the game screen, so the visibility of what is above it has to
    // be passed in.
    drawnPictures(*gs, chainVisible(gs), drawn);
    for (const rt::DisplayObject* picture : drawn)
        for (size_t i = 1; i < gs->andInvArray.size(); ++i) {
            // Names are compared in lower case, as drawnPictures yields clips with lower-case
            // names: a held "Brush" clashes with a drawn "brush".
            const rt::DisplayObject* ic = gs->andInvArray[i];
            if (ic && game::lowerCase(ic->name()) == picture->name())
                faults.push_back(ic->name() + " is held and still drawn where it was found (" +
                                 (game::viewOf(picture).empty() ? "the play screen" : game::viewOf(picture)) + ": " +
                                 picture->name() + ")");
        }
    return faults;
}

// The lock held with nothing moving counts play time only: under the game's
// own pause or in the background the animations may wait too.
void InvariantChecker::checkLock(const PlaySession& session, Findings& found) {
    game::GameScreen* gs = session.games();
    double now = session.stage().now();
    // Freeing the lock or any movement starts the count again from zero and allows a new report,
    // so only an unbroken idle stretch can reach the limit.
    if (!gs || !gs->swipe || somethingMoves(session)) {
        lockIdleMs_ = 0;
        lockTold_ = false;
        return;
    }
    // An interval counts only if the game was unpaused at both of its ends. Samples at 1000 and
    // 1400 ms add 400, but nothing if either found it paused.
    if (sampled_ && !paused_ && !gamePaused(session)) lockIdleMs_ += now - sampledAt_;
    if (lockIdleMs_ > kLockIdleLimitMs && !lockTold_) {
        // One report for each idle stretch; otherwise every further step would repeat it.
        lockTold_ = true;
        found.breaks.push_back("the input lock is held with nothing moving for " + number(std::round(lockIdleMs_)) +
                               " ms (view " + gs->currentView() + ")");
    }
}

Findings InvariantChecker::afterStep(const PlaySession& session) {
    Findings found;
    const std::vector<const PausingSurface*> showing = surfacesShowing(session);
    for (const PausingSurface* p : panelsLeftOpen(showing))
        (panelsLeftOpenKnown_ ? found.known : found.breaks)
            .push_back(std::string(p->name) + " shows without the help overlay, over the game");
    std::vector<const PausingSurface*> pausing = surfacesPausing(showing, panelsLeftOpenKnown_);
    // Shown both before and after the step: nothing in between may have run the game.
    std::vector<const PausingSurface*> throughout;
    // A surface that has just opened is left out, because the timer may rightly have counted
    // earlier in the same step.
    if (sampled_)
        for (const PausingSurface* p : pausing)
            if (std::find(showing_.begin(), showing_.end(), p) != showing_.end()) throughout.push_back(p);
    // Only a rise is a break; a counter that stayed equal or went back, as on a reset, passes.
    if (!throughout.empty() && game::MyVar.gcount > gcount_)
        found.breaks.push_back("the play timer counted (" + std::to_string(gcount_) + " to " +
                               std::to_string(game::MyVar.gcount) + ") under " + names(throughout));
    // Music is judged by this moment alone, so this check works on the first sample too.
    if (session.musicPlaying())
        for (const PausingSurface* p : pausing)
            if (p->silencesMusic) found.breaks.push_back(std::string("the music plays under ") + p->name);
    bool paused = gamePaused(session);
    // Paused at both samples is required, for the same reason as with the surfaces above.
    if (sampled_ && paused_ && paused && game::MyVar.gcount > gcount_)
        found.breaks.push_back("the play timer counted (" + std::to_string(gcount_) + " to " +
                               std::to_string(game::MyVar.gcount) + ") while the game was paused" +
                               (session.stage().active() ? "" : " (in the background)"));
    for (std::string& f : barFaults(session)) found.breaks.push_back("bar: " + f);
    for (std::string& f : pictureFaults(session)) found.breaks.push_back("picture: " + f);
    checkLock(session, found);
    // The sample is replaced only after all checks, since they, checkLock included, still read the
    // previous one.
    sampled_ = true;
    gcount_ = game::MyVar.gcount;
    paused_ = paused;
    sampledAt_ = session.stage().now();
    // Keeps the surfaces expected to pause, not all that show, so the next step compares like with
    // like.
    showing_ = std::move(pausing);
    return found;
}

}  // namespace randomplay
