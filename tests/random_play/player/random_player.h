// The seeded random player: builds the whole game on the headless host,
// plays the level's own script up to a point the seed chooses, and from
// there random input (taps anywhere, on the parts a finger can reach and
// on every named part of the view, digits typed into the code lock, a
// finger kept on the lens, swipes, drags of held icons to random points and
// to the view's targets, presses on the bar's arrows held for a while,
// BACK, background and foreground, resizes, waits), checking the
// invariants after every step. With `restoration` it also leaves every
// view it enters and comes back, and compares the two pictures (see
// restoration.h). The same seed plays the same game; a broken
// invariant stops the run and reports the seed, the event, the last events
// and the whole session as a runner script that plays it again, which
// shrink() cuts down to the events that matter.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/headless/runner/script.h"
#include "play_session.h"

namespace randomplay {

struct PlayerOptions {
    std::uint64_t seed = 1;
    int events = 500;
    // Unset, the seed decides: whether the reachability probe is answered, and
    // how far the level's own script plays before the random play: until
    // `preludeHeld` items are held, or for its first `preludeCommands`
    // commands (0: the play starts on the title screen).
    std::optional<bool> probeAnswers;
    std::optional<int> preludeHeld;
    std::optional<int> preludeCommands;
    // The seed's own choice is cut to at most this many commands (runs kept short).
    int preludeAtMost = 1 << 30;
    // Leave every view entered and come back, comparing the pictures.
    bool restoration = false;
    // Where the two pictures of each restoration difference are written ("" none).
    std::string picturesDir;
    // A help panel left showing without its overlay is a known fault: counted
    // apart and played on (see InvariantChecker).
    bool panelsLeftOpenKnown = false;
    // Told of every event as it is played: its number, what it is, where the game stood.
    std::function<void(int, const std::string&)> log;
};

// How much of the game a run saw, counted in events.
struct PlayStats {
    int events = 0;
    int onPlayScreen = 0;  // events that began on the play screen with nothing over it
    int overHelp = 0;      // ... with the help overlay or one of its panels showing
    int underDialog = 0;   // ... with the pause/exit dialog showing
    int drags = 0;         // icon drags played
    int arrowHolds = 0;    // presses held on a bar arrow
    int maxHeld = 0;
    int restarts = 0;  // the app exited and was started again
    int wins = 0;      // the congratulation screen reached
    int flagsSet = 0;  // progress flags the random events set (not the prelude), each counted once
    double virtualSeconds = 0;
    // The restoration check: views entered and checked, with no way out or
    // back in at that moment, never at rest; the differences found.
    int entriesChecked = 0, noWayOut = 0, noWayBack = 0, neverAtRest = 0, differences = 0;
    int withKnownFault = 0;  // events after which a known fault showed
    std::string firstKnown;  // the first of them: the event and what showed
};

struct PlayFailure {
    int event = 0;       // the event that broke it, 0-based; -1 in the prelude
    std::string breaks;  // what broke, one line each
    std::string report;  // all of it, for a person
};

struct PlayResult {
    SessionConfig session;
    int preludeCommands = 0;  // the level's commands played first
    int preludeHeld = 0;      // the items held after them
    PlayStats stats;
    // The last session as it was played: each prelude line and each event as
    // runner lines, targets as stage points.
    std::vector<std::string> steps;
    std::string finalState;  // standingOf() at the end, with the clock and the play timer
    std::optional<PlayFailure> failure;
    // Every restoration difference, with the event after which it was found.
    std::vector<std::string> differences;
    // The steps as a runner script, with a header saying how to play it again.
    std::string script() const;
};

PlayResult playRandomly(const PlayerOptions& options);

// Plays a runner script on a fresh session with the invariants checked after
// every step and the pictures of its restoration pairs compared; returns
// the breaks (and the error of a line that could not be carried out),
// empty when all held.
std::vector<std::string> replayChecked(const std::string& script, SessionConfig config);

// A failed run cut down: whole steps are dropped while what is left still
// breaks an invariant of the same kind; at most `maxReplays` replays.
std::string shrink(const PlayResult& failed, int maxReplays = 300);

// What kind of break a break line is: its fixed opening words.
std::string breakKind(const std::string& line);

// Where the game stands, in one line: the screen and view, the held count,
// the pause pair, the walkthrough flag, what stands over the game.
std::string standingOf(const PlaySession& session);

// The level's whole script (tests/headless/scripts/room_level.txt) without its snapshots.
const std::vector<runner::Command>& levelCommands();
// How many of the level's commands may be played before the random play
// takes over: never between a press and its release.
const std::vector<int>& levelCutPoints();

}  // namespace randomplay
