#include "random_player.h"

#include <deque>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "events.h"
#include "game/play/game_screen.h"
#include "game/shell/app_root.h"
#include "game/shell/screen_flow.h"
#include "invariants.h"
#include "runtime/random.h"

namespace randomplay {

namespace {

constexpr size_t kRecentEvents = 12;
constexpr size_t kMostBreaks = 20;
// Events in a row with something standing over the game, after which it
// has no way back to the game: the player taps what a finger reaches, so a
// way out would have been taken long before.
constexpr int kStuckEvents = 300;
// How many items the level's own script collects before the random play, by the seed.
constexpr int kPreludes[] = {0, 0, 3, 5, 7};

// The level's whole script (title screen to the end), its snapshots left out.
const std::vector<runner::Command>& levelScript() {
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

std::string joined(const std::vector<std::string>& lines, const std::string& indent) {
    std::string out;
    for (const std::string& l : lines) out += indent + l + "\n";
    return out;
}

// One session at a time, with its checker; a new one when the app exits.
class Run {
public:
    Run(SessionConfig config, bool panelsLeftOpenKnown) : config_(config), panelsLeftOpenKnown_(panelsLeftOpenKnown) {
        restart();
    }

    void restart() {
        session_ = std::make_unique<PlaySession>(config_);
        checker_ = InvariantChecker(panelsLeftOpenKnown_);
        session_->setStepHook([this] {
            if (breaks_.size() >= kMostBreaks) return;
            Findings f = checker_.afterStep(*session_);
            for (std::string& b : f.breaks) breaks_.push_back(std::move(b));
            if (!f.known.empty()) known_ = f.known.front();
        });
    }
    // The latest known fault seen since the last call, if any.
    std::string takeKnown() { return std::exchange(known_, std::string()); }
    PlaySession& session() { return *session_; }
    // Plays the lines; a line that cannot be carried out is a break too.
    bool play(const std::string& lines) {
        std::string error;
        if (!session_->play(lines, error)) breaks_.push_back("the game failed or the input was refused: " + error);
        return breaks_.empty();
    }
    bool play(const std::vector<runner::Command>& commands) {
        std::string error;
        if (!session_->play(commands, error)) breaks_.push_back("the game failed or the input was refused: " + error);
        return breaks_.empty();
    }
    const std::vector<std::string>& breaks() const { return breaks_; }
    void fail(std::string why) { breaks_.push_back(std::move(why)); }

private:
    SessionConfig config_;
    bool panelsLeftOpenKnown_;
    std::string known_;
    std::unique_ptr<PlaySession> session_;
    InvariantChecker checker_;
    std::vector<std::string> breaks_;
};

std::string describe(const SessionConfig& c, int preludeHeld) {
    return "seed " + std::to_string(c.seed) + " (probe " + (c.probeAnswers ? "answered" : "offline") +
           (preludeHeld > 0 ? ", the level's script until " + std::to_string(preludeHeld) + " items are held"
                            : ", from the title screen") +
           ")";
}

// Where the game stands, in one line: the screen and view, the pause pair,
// what stands over the game.
std::string standing(const PlaySession& s) {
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

}  // namespace

PlayResult playRandomly(const PlayerOptions& options) {
    PlayResult result;
    rt::Random rng(options.seed * 0x9E3779B97F4A7C15ull + 0x5EED);
    result.session.seed = options.seed;
    result.session.probeAnswers = options.probeAnswers.value_or(options.seed % 3 == 0);
    result.preludeHeld = options.preludeHeld.value_or(kPreludes[rng.below(int(std::size(kPreludes)))]);
    Run run(result.session, options.panelsLeftOpenKnown);
    PlayStats& stats = result.stats;
    std::deque<std::pair<int, Event>> recent;
    int failedAt = 0;

    // The prelude: the level as its script plays it, until enough is held.
    bool ok = true;
    if (result.preludeHeld > 0) {
        failedAt = -1;
        for (const runner::Command& c : levelScript()) {
            game::GameScreen* gs = run.session().games();
            if (gs && gs->held() >= result.preludeHeld) break;
            if (!(ok = run.play(std::vector<runner::Command>{c}))) break;
        }
    }
    EventMaker maker(rng);
    int overFor = 0;
    for (int i = 0; ok && i < options.events; ++i) {
        PlaySession& s = run.session();
        std::vector<const PausingSurface*> over = surfacesShowing(s);
        overFor = over.empty() ? 0 : overFor + 1;
        if (overFor >= kStuckEvents) {
            run.fail("no way back to the game: something has stood over it for " + std::to_string(overFor) +
                     " events, now " + over.back()->name);
            ok = false;
            break;
        }
        if (s.games() && surfacesShowing(s).empty()) ++stats.onPlayScreen;
        if (groupShowing(s, SurfaceGroup::Dialog)) ++stats.underDialog;
        if (groupShowing(s, SurfaceGroup::Help)) ++stats.overHelp;
        Event e = maker.next(s);
        e.name += "   [" + standing(s) + "]";
        if (options.log) options.log(i, e.name);
        if (e.name.rfind("drag ", 0) == 0 || e.name.rfind("drop ", 0) == 0) ++stats.drags;
        if (e.name.rfind("hold ", 0) == 0) ++stats.arrowHolds;
        recent.emplace_back(i, e);
        if (recent.size() > kRecentEvents) recent.pop_front();
        ++stats.events;
        failedAt = i;
        ok = run.play(e.lines);
        if (std::string known = run.takeKnown(); !known.empty()) {
            if (!stats.withKnownFault++) stats.firstKnown = "seed " + std::to_string(options.seed) + " event " +
                                                            std::to_string(i) + ": " + known;
        }
        if (game::GameScreen* gs = run.session().games()) stats.maxHeld = std::max(stats.maxHeld, gs->held());
        if (ok && run.session().platform().exited()) {
            stats.virtualSeconds += run.session().stage().now() / 1000;
            ++stats.restarts;
            run.restart();
            overFor = 0;
        }
    }
    stats.virtualSeconds += run.session().stage().now() / 1000;
    if (ok) return result;

    PlayFailure f;
    f.event = failedAt;
    f.breaks = joined(run.breaks(), "");
    std::string where = describe(result.session, result.preludeHeld);
    std::ostringstream r;
    r << "The random player broke an invariant: " << where << ", "
      << (failedAt < 0 ? std::string("in the prelude") : "event " + std::to_string(failedAt)) << " of "
      << options.events << (stats.restarts ? " (after " + std::to_string(stats.restarts) + " restarts)" : "")
      << ":\n"
      << joined(run.breaks(), "  ") << "The last events:\n";
    for (const auto& [index, event] : recent) {
        r << "  #" << index << " " << event.name << "\n";
        std::istringstream lines(event.lines);
        for (std::string l; std::getline(lines, l);) r << "      " << l << "\n";
    }
    r << "Standing after it: [" << standing(run.session()) << "]\n";
    std::vector<std::string> trace(run.session().recentTrace().begin(), run.session().recentTrace().end());
    r << "What the game traced last:\n" << joined(trace, "  ");
    f.report = r.str();
    std::ostringstream script;
    script << "# The random player's " << where << ", up to event " << failedAt << ":\n";
    std::istringstream breakLines(f.breaks);
    for (std::string l; std::getline(breakLines, l);) script << "#   " << l << "\n";
    script << "# Played by room_runner --seed " << result.session.seed
           << (result.session.probeAnswers ? " only with an answered probe" : "") << ", or by randomplay::replayChecked.\n"
           << joined(run.session().played(), "");
    f.script = script.str();
    result.failure = f;
    return result;
}

std::vector<std::string> replayChecked(const std::string& script, SessionConfig config) {
    Run run(config, false);
    run.play(script);
    return run.breaks();
}

}  // namespace randomplay
