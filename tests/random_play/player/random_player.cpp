#include "random_player.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "events.h"
#include "game/play/game_screen.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "game/state/my_var.h"
#include "invariants.h"
#include "restoration.h"
#include "runtime/random.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#endif

namespace randomplay {

namespace {

// Under the sanitizers a report ends the process: it names the seed and
// the event it came in first, so that the run can be played again.
#if defined(__SANITIZE_ADDRESS__)
char gWhere[512];
void tellWhere() {
    if (!gWhere[0]) return;
    ssize_t written = write(2, gWhere, std::strlen(gWhere));
    (void)written;
}
void noteWhere(std::uint64_t seed, int event, const std::string& name) {
    static bool told = (__sanitizer_set_death_callback(tellWhere), true);
    (void)told;
    std::snprintf(gWhere, sizeof gWhere, "\nThe random player's latest event: seed %llu, event %d: %s\n",
                  (unsigned long long)seed, event, name.c_str());
}
#else
void noteWhere(std::uint64_t, int, const std::string&) {}
#endif

constexpr size_t kRecentEvents = 12;
constexpr size_t kMostBreaks = 20;
// One seed in this many starts on the title screen; the others play the
// level's script to a point of it first.
constexpr int kTitleScreenOneIn = 5;
// A view is at rest once it has stood still this long; one that does not
// within the longest wait is not checked.
constexpr int kRestFrames = 30;
constexpr int kLongestWaitFrames = 300;
constexpr size_t kDifferencesKept = 20;
// Events in a row with something standing over the game, after which it
// has no way back to the game: the player taps what a finger reaches, so a
// way out would have been taken long before. (Over the help overlay, whose
// panels come and go and disarm its buttons while they slide, one run in a
// million events went 300 without finding its close button in time.)
constexpr int kStuckEvents = 600;

std::string joined(const std::vector<std::string>& lines, const std::string& indent) {
    std::string out;
    for (const std::string& l : lines) out += indent + l + "\n";
    return out;
}

// A runner line that is input (not time, not a snapshot).
bool isInput(const std::string& line) {
    for (const char* verb : {"tap ", "press ", "move ", "release ", "drag ", "swipe ", "type ", "key ", "follow "})
        if (line.rfind(verb, 0) == 0) return true;
    return false;
}

// Runs of "wait 1f" as one "wait Nf": the same frames, shorter scripts.
std::string joinedSteps(const std::vector<std::string>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        while (j < lines.size() && lines[j] == "wait 1f") ++j;
        if (j - i > 1) {
            out += "wait " + std::to_string(j - i) + "f\n";
            i = j;
            continue;
        }
        out += lines[i++] + "\n";
    }
    return out;
}

// One session at a time with its checker, a new one when the app exits; it
// keeps what each step played, every break and every restoration difference.
class Run {
public:
    Run(SessionConfig config, bool panelsLeftOpenKnown, std::string picturesDir = "")
        : config_(config), panelsLeftOpenKnown_(panelsLeftOpenKnown), picturesDir_(std::move(picturesDir)) {
        restart();
    }

    void restart() {
        session_ = std::make_unique<PlaySession>(config_);
        checker_ = InvariantChecker(panelsLeftOpenKnown_);
        pictures_ = PictureChecker(picturesDir_);
        steps_.clear();
        view_.clear();
        enteredAt_ = 0;
        session_->setStepHook([this] {
            if (game::GameScreen* gs = session_->games(); gs && gs->currentView() != view_) {
                view_ = gs->currentView();
                enteredAt_ = session_->played().size();
            }
            if (breaks_.size() >= kMostBreaks) return;
            Findings f = checker_.afterStep(*session_);
            for (std::string& b : f.breaks)
                if (std::find(breaks_.begin(), breaks_.end(), b) == breaks_.end()) breaks_.push_back(std::move(b));
            if (!f.known.empty()) known_ = f.known.front();
        });
        session_->setSnapshotHook([this](const std::string& name, std::string&) {
            if (std::optional<std::string> d = pictures_.onSnapshot(*session_, name)) differences_.push_back(*d);
            return true;
        });
    }
    PlaySession& session() { return *session_; }

    // Plays one step; a line that cannot be carried out is a break too.
    template <typename Input>
    bool play(const Input& input) {
        size_t from = session_->played().size();
        std::string error;
        if (!session_->play(input, error)) breaks_.push_back("the game failed or the input was refused: " + error);
        if (!grouping_) steps_.push_back(linesFrom(from));
        return breaks_.empty();
    }
    // Between the two, everything played makes one step.
    void beginStep() {
        grouping_ = true;
        groupFrom_ = session_->played().size();
    }
    void endStep() {
        grouping_ = false;
        steps_.push_back(linesFrom(groupFrom_));
    }
    void fail(std::string why) { breaks_.push_back(std::move(why)); }
    const std::vector<std::string>& breaks() const { return breaks_; }
    const std::vector<std::string>& steps() const { return steps_; }
    // The latest known fault seen since the last call, if any.
    std::string takeKnown() { return std::exchange(known_, std::string()); }
    // Restoration differences found since the last call.
    std::vector<std::string> takeDifferences() { return std::exchange(differences_, {}); }

    // The view shown now was entered with no input played after its entry.
    bool enteredCleanly() const {
        const auto& played = session_->played();
        for (size_t i = enteredAt_; i < played.size(); ++i)
            if (isInput(played[i])) return false;
        return true;
    }

private:
    std::string linesFrom(size_t from) const {
        const auto& played = session_->played();
        return joinedSteps(std::vector<std::string>(played.begin() + long(from), played.end()));
    }

    SessionConfig config_;
    bool panelsLeftOpenKnown_;
    std::string picturesDir_;
    bool grouping_ = false;
    size_t groupFrom_ = 0;
    std::unique_ptr<PlaySession> session_;
    InvariantChecker checker_;
    PictureChecker pictures_;
    std::vector<std::string> breaks_, steps_, differences_;
    std::string known_;
    std::string view_;      // the view shown, as last seen by the step hook
    size_t enteredAt_ = 0;  // how many lines had been played when it was entered
};

// The restoration check of one entry: the view brought to rest, pictured,
// left and entered again by a finger, brought to rest and pictured again.
// An entry with input played after it (in the same event) is left and
// entered once first, so that the pictured entry is the view as its flags
// make it.
class RestorationCheck {
public:
    RestorationCheck(Run& run, rt::Random& rng, PlayStats& stats) : run_(&run), rng_(&rng), stats_(&stats) {}

    // Called between events; false when a step broke an invariant. The
    // whole check is one step of the session.
    bool afterEvent() {
        game::GameScreen* gs = run_->session().games();
        if (!gs || !surfacesShowing(run_->session()).empty()) return true;
        if (gs->currentView() == checked_) return true;
        run_->beginStep();
        bool ok = check();
        run_->endStep();
        return ok;
    }

private:
    bool check() {
        game::GameScreen* gs = run_->session().games();
        if (!gs || !surfacesShowing(run_->session()).empty()) return true;
        if (gs->currentView() == checked_) return true;
        bool clean = run_->enteredCleanly();
        std::string view;
        if (!rest(view)) return run_->breaks().empty();
        if (!clean && !leaveAndReturn(view)) return run_->breaks().empty();
        int n = ++count_;
        if (!run_->play(std::string("snapshot ") + entryPictureName(n, view) + "\n")) return false;
        if (!leaveAndReturn(view)) return run_->breaks().empty();
        if (!run_->play(std::string("snapshot ") + backPictureName(n, view) + "\n")) return false;
        ++stats_->entriesChecked;
        return true;
    }

    // Waits frame by frame until the view has stood still for a while; a
    // view that moves on by itself meanwhile (a hand-on) is the one checked.
    bool rest(std::string& view) {
        int still = 0;
        std::vector<double> row, rowBefore;
        for (int f = 0; f < kLongestWaitFrames && still < kRestFrames; ++f) {
            // The bar's row scrolls frame by frame, on to its bound, with no tween.
            row = barRow(run_->session());
            still = viewAtRest(run_->session()) && row == rowBefore ? still + 1 : 0;
            rowBefore = row;
            if (still < kRestFrames && !run_->play(std::string("wait 1f\n"))) return false;
        }
        game::GameScreen* gs = run_->session().games();
        if (!gs) return false;
        view = checked_ = gs->currentView();
        if (still < kRestFrames) {
            if (surfacesShowing(run_->session()).empty()) ++stats_->neverAtRest;
            return false;
        }
        return true;
    }

    bool leaveAndReturn(const std::string& view) {
        if (!wayBackWillBeOpen(run_->session())) {
            ++stats_->noWayBack;
            return false;
        }
        std::optional<std::string> out = wayOut(run_->session(), *rng_);
        if (!out) {
            ++stats_->noWayOut;
            return false;
        }
        std::string there;
        if (!run_->play(*out) || !rest(there)) return false;
        std::optional<std::string> back = there == view ? std::nullopt : wayBackInto(run_->session(), view, *rng_);
        if (!back) {
            ++stats_->noWayBack;
            return false;
        }
        std::string again;
        if (!run_->play(*back) || !rest(again)) return false;
        if (again != view) {
            ++stats_->noWayBack;
            return false;
        }
        return true;
    }

    Run* run_;
    rt::Random* rng_;
    PlayStats* stats_;
    std::string checked_;  // the view last checked (or found not at rest)
    int count_ = 0;
};

std::string describe(const SessionConfig& c, int preludeCommands, int preludeHeld) {
    return "seed " + std::to_string(c.seed) + " (probe " + (c.probeAnswers ? "answered" : "offline") +
           (preludeCommands > 0 ? ", the level's script for " + std::to_string(preludeCommands) + " of its " +
                                      std::to_string(levelCommands().size()) + " commands, " +
                                      std::to_string(preludeHeld) + " items held"
                                : ", from the title screen") +
           ")";
}

int flagsSetNow() {
    int n = 0;
    for (const game::FlagEntry& f : game::progressFlags()) n += game::MyVar.*f.field ? 1 : 0;
    return n;
}

std::string finalState(const PlaySession& s) {
    return standingOf(s) + " at " + std::to_string(s.stage().nowUs()) + " us, gcount " +
           std::to_string(game::MyVar.gcount);
}

}  // namespace

const std::vector<int>& levelCutPoints() {
    static const std::vector<int> points = [] {
        std::vector<int> out{0};
        bool down = false;  // a press not yet released
        const auto& commands = levelCommands();
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i].kind == runner::CommandKind::Press) down = true;
            if (commands[i].kind == runner::CommandKind::Release) down = false;
            if (!down) out.push_back(int(i + 1));
        }
        return out;
    }();
    return points;
}

const std::vector<runner::Command>& levelCommands() {
    static const std::vector<runner::Command> commands = [] {
        std::ifstream in(ROOM_LEVEL_SCRIPT);
        std::stringstream text;
        text << in.rdbuf();
        std::vector<runner::Command> all, kept;
        runner::ParseError error;
        if (!runner::parseScript(text.str(), all, error)) return kept;
        for (const runner::Command& c : all)
            if (c.kind != runner::CommandKind::Snapshot) kept.push_back(c);
        return kept;
    }();
    return commands;
}

std::string standingOf(const PlaySession& s) {
    std::string out = s.screen();
    if (game::GameScreen* gs = s.games()) out += " " + gs->currentView() + " held " + std::to_string(gs->held());
    if (game::ScreenFlow* f = s.flow()) {
        if (f->Pause) out += " Pause";
        if (f->gameDisable) out += " gameDisable";
    }
    if (game::AppRoot* r = s.root(); r && r->wthrw) out += " wthrw";
    for (const PausingSurface* p : surfacesShowing(s)) out += std::string(" | ") + p->name;
    return out;
}

std::string breakKind(const std::string& line) {
    static const char* const kinds[] = {"the play timer counted", "the music plays under", "bar:",
                                        "picture:",  "the input lock is held", "restoration:",
                                        "no way back to the game", "the game failed"};
    for (const char* k : kinds)
        if (line.rfind(k, 0) == 0) return k;
    return line;
}

std::string PlayResult::script() const {
    std::ostringstream out;
    out << "# The random player's " << describe(session, preludeCommands, preludeHeld);
    if (failure) {
        out << ", up to event " << failure->event << ":\n";
        std::istringstream lines(failure->breaks);
        for (std::string l; std::getline(lines, l);) out << "#   " << l << "\n";
    } else {
        out << ".\n";
    }
    out << "# Played again by room_runner --seed " << session.seed
        << (session.probeAnswers ? " only with an answered probe" : "") << ", or by randomplay::replayChecked.\n"
        << "# session: seed " << session.seed << ", probe " << (session.probeAnswers ? "answered" : "offline") << "\n";
    for (const std::string& s : steps) out << s;
    return out.str();
}

// Where the level's script hands over: the seed's choice among the cut
// points, or where the options say.
static void choosePrelude(const PlayerOptions& options, rt::Random& rng, PlayResult& result) {
    if (options.preludeCommands) {
        result.preludeCommands = std::clamp(*options.preludeCommands, 0, int(levelCommands().size()));
        return;
    }
    if (options.preludeHeld) {
        result.preludeCommands = -1;  // played until enough is held
        return;
    }
    const std::vector<int>& cuts = levelCutPoints();
    result.preludeCommands = rng.below(kTitleScreenOneIn) == 0 ? 0 : cuts[size_t(rng.below(int(cuts.size())))];
    while (result.preludeCommands > options.preludeAtMost)
        result.preludeCommands = *(std::lower_bound(cuts.begin(), cuts.end(), result.preludeCommands) - 1);
}

PlayResult playRandomly(const PlayerOptions& options) {
    PlayResult result;
    rt::Random rng(options.seed * 0x9E3779B97F4A7C15ull + 0x5EED);
    result.session.seed = options.seed;
    result.session.probeAnswers = options.probeAnswers.value_or(options.seed % 3 == 0);
    choosePrelude(options, rng, result);
    Run run(result.session, options.panelsLeftOpenKnown, options.picturesDir);
    PlayStats& stats = result.stats;
    std::deque<std::pair<int, Event>> recent;
    int failedAt = -1;

    // The prelude: the level as its script plays it, for so many commands or until enough is held.
    // With the restoration check, every view it enters is checked too.
    bool ok = true;
    const auto& level = levelCommands();
    const std::vector<int>& cuts = levelCutPoints();
    EventMaker maker(rng);
    RestorationCheck restoration(run, rng, stats);
    auto noteDifferences = [&](int event) {
        for (std::string& d : run.takeDifferences()) {
            ++stats.differences;
            if (result.differences.size() < kDifferencesKept)
                result.differences.push_back((event < 0 ? std::string("prelude: ") : "event " + std::to_string(event) + ": ") + d);
        }
    };
    int played = 0;
    for (; ok && played < int(level.size()); ++played) {
        game::GameScreen* gs = run.session().games();
        if (result.preludeCommands >= 0 && played >= result.preludeCommands) break;
        if (result.preludeCommands < 0 && gs && gs->held() >= *options.preludeHeld) break;
        ok = run.play(std::vector<runner::Command>{level[size_t(played)]});
        if (ok && options.restoration && std::binary_search(cuts.begin(), cuts.end(), played + 1)) {
            ok = restoration.afterEvent();
            noteDifferences(-1);
        }
    }
    result.preludeCommands = played;
    if (game::GameScreen* gs = run.session().games()) result.preludeHeld = gs->held();

    std::vector<bool> everSet;
    for (const game::FlagEntry& f : game::progressFlags()) everSet.push_back(game::MyVar.*f.field);
    auto countNewFlags = [&] {
        const auto& flags = game::progressFlags();
        for (size_t k = 0; k < flags.size(); ++k)
            if (game::MyVar.*flags[k].field && !everSet[k]) {
                everSet[k] = true;
                ++stats.flagsSet;
            }
    };
    int overFor = 0;
    std::string screen = run.session().screen();
    for (int i = 0; ok && i < options.events; ++i) {
        PlaySession& s = run.session();
        std::vector<const PausingSurface*> over = surfacesPausing(s, options.panelsLeftOpenKnown);
        overFor = over.empty() ? 0 : overFor + 1;
        if (overFor >= kStuckEvents) {
            run.fail("no way back to the game: something has stood over it for " + std::to_string(overFor) +
                     " events, now " + over.back()->name);
            ok = false;
            break;
        }
        if (s.games() && over.empty()) ++stats.onPlayScreen;
        if (groupShowing(s, SurfaceGroup::Dialog)) ++stats.underDialog;
        if (groupShowing(s, SurfaceGroup::Help)) ++stats.overHelp;
        Event e = maker.next(s);
        e.name += "   [" + standingOf(s) + "]";
        if (options.log) options.log(i, e.name);
        noteWhere(options.seed, i, e.name);
        if (e.name.rfind("drag ", 0) == 0 || e.name.rfind("drop ", 0) == 0) ++stats.drags;
        if (e.name.rfind("hold ", 0) == 0) ++stats.arrowHolds;
        recent.emplace_back(i, e);
        if (recent.size() > kRecentEvents) recent.pop_front();
        ++stats.events;
        failedAt = i;
        ok = run.play(e.lines);
        if (ok && options.restoration) {
            ok = restoration.afterEvent();
            noteDifferences(i);
        }
        if (std::string known = run.takeKnown(); !known.empty() && !stats.withKnownFault++)
            stats.firstKnown = "seed " + std::to_string(options.seed) + " event " + std::to_string(i) + ": " + known;
        if (game::GameScreen* gs = run.session().games()) stats.maxHeld = std::max(stats.maxHeld, gs->held());
        countNewFlags();
        std::string now = run.session().screen();
        if (now == "cong" && screen != "cong") ++stats.wins;
        screen = now;
        if (ok && run.session().platform().exited()) {
            stats.virtualSeconds += run.session().stage().now() / 1000;
            ++stats.restarts;
            run.restart();
            restoration = RestorationCheck(run, rng, stats);
            screen = run.session().screen();
            overFor = 0;
        }
    }
    stats.virtualSeconds += run.session().stage().now() / 1000;
    result.steps = run.steps();
    result.finalState = finalState(run.session());
    if (ok && result.differences.empty()) return result;
    if (ok) {  // the run went on past its restoration differences: they are its failure
        PlayFailure f;
        f.event = failedAt;
        f.breaks = joined(result.differences, "");
        f.report = "The restoration check found " + std::to_string(stats.differences) + " differences: " +
                   describe(result.session, result.preludeCommands, result.preludeHeld) + ":\n" +
                   joined(result.differences, "  ");
        result.failure = f;
        return result;
    }

    PlayFailure f;
    f.event = failedAt;
    f.breaks = joined(run.breaks(), "");
    std::ostringstream r;
    r << "The random player broke an invariant: " << describe(result.session, result.preludeCommands, result.preludeHeld) << ", "
      << (failedAt < 0 ? std::string("in the prelude") : "event " + std::to_string(failedAt)) << " of "
      << options.events << (stats.restarts ? " (after " + std::to_string(stats.restarts) + " restarts)" : "") << ":\n"
      << joined(run.breaks(), "  ") << "The last events:\n";
    for (const auto& [index, event] : recent) {
        r << "  #" << index << " " << event.name << "\n";
        std::istringstream lines(event.lines);
        for (std::string l; std::getline(lines, l);) r << "      " << l << "\n";
    }
    r << "Standing after it: [" << standingOf(run.session()) << "]\n";
    std::vector<std::string> trace(run.session().recentTrace().begin(), run.session().recentTrace().end());
    r << "What the game traced last:\n" << joined(trace, "  ");
    f.report = r.str();
    result.failure = f;
    return result;
}

std::vector<std::string> replayChecked(const std::string& script, SessionConfig config) {
    Run run(config, false);
    run.play(script);
    std::vector<std::string> out = run.breaks();
    for (std::string& d : run.takeDifferences()) out.push_back(std::move(d));
    return out;
}

std::string shrink(const PlayResult& failed, int maxReplays) {
    if (!failed.failure) return failed.script();
    const std::string kind = breakKind(failed.failure->breaks.substr(0, failed.failure->breaks.find('\n')));
    int replays = 0;
    auto stillBreaks = [&](const std::vector<std::string>& steps) {
        ++replays;
        std::string script;
        for (const std::string& s : steps) script += s;
        for (const std::string& b : replayChecked(script, failed.session))
            if (breakKind(b) == kind) return true;
        return false;
    };
    // Drop ever smaller runs of steps, as long as the break stays.
    std::vector<std::string> steps = failed.steps;
    size_t parts = 2;
    while (steps.size() >= 2 && replays < maxReplays) {
        size_t size = (steps.size() + parts - 1) / parts;
        bool dropped = false;
        for (size_t from = 0; from < steps.size() && replays < maxReplays; from += size) {
            std::vector<std::string> rest(steps.begin(), steps.begin() + long(from));
            rest.insert(rest.end(), steps.begin() + long(std::min(steps.size(), from + size)), steps.end());
            if (stillBreaks(rest)) {
                steps = std::move(rest);
                parts = std::max<size_t>(parts - 1, 2);
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            if (parts >= steps.size()) break;
            parts = std::min(steps.size(), parts * 2);
        }
    }
    PlayResult cut = failed;
    cut.steps = steps;
    return cut.script();
}

}  // namespace randomplay
