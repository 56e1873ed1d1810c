// What must hold after every step of a session, whatever the input:
//   - the game never runs while something stands over it that pauses it
//     (the pause/exit dialog, the help overlay and its panels, the pause
//     screen): the play timer does not count, and under those that silence
//     it the music does not play;
//   - the bar shows exactly the held icons, in the held order, one slot
//     each;
//   - no held item is still drawn where it was found (its item picture in
//     the view, a compartment or a mirror);
//   - the input lock is never held for more than 5 s of play with nothing
//     moving (no tween, no clip of the view playing);
//   - the play timer does not count while the game is paused (ScreenFlow's
//     Pause, or the app in the background).
// An exception thrown by the game is reported by the session itself.
#pragma once

#include <string>
#include <vector>

#include "play_session.h"

namespace randomplay {

enum class SurfaceGroup { Dialog, Help, PauseScreen };

// Something that stands over the game and pauses it.
struct PausingSurface {
    const char* name;
    SurfaceGroup group;  // the dialog, the help overlay or one of its panels, the pause screen
    bool (*shows)(const PlaySession&);
    bool silencesMusic;   // the music stops under it (the help overlay keeps it playing)
    bool overTheOverlay;  // a panel of the help overlay that shows only over it
};
const std::vector<PausingSurface>& pausingSurfaces();

// The pausing surfaces showing now, in table order.
std::vector<const PausingSurface*> surfacesShowing(const PlaySession& session);
bool groupShowing(const PlaySession& session, SurfaceGroup group);
// Panels of the help overlay that show while the overlay does not.
std::vector<const PausingSurface*> panelsLeftOpen(const PlaySession& session);
std::vector<const PausingSurface*> panelsLeftOpen(const std::vector<const PausingSurface*>& showing);
// What shows and pauses the game: the panels left open out when they are a known fault.
std::vector<const PausingSurface*> surfacesPausing(const PlaySession& session, bool panelsLeftOpenKnown);
std::vector<const PausingSurface*> surfacesPausing(const std::vector<const PausingSurface*>& showing,
                                                   bool panelsLeftOpenKnown);

// Faults of the bar as it stands, one line each; none when all is well.
std::vector<std::string> barFaults(const PlaySession& session);

// Held items whose picture still shows on the play screen, one line each.
std::vector<std::string> pictureFaults(const PlaySession& session);

// The longest the input lock may be held with nothing moving, in ms of play.
constexpr double kLockIdleLimitMs = 5000;

struct Findings {
    std::vector<std::string> breaks;
    std::vector<std::string> known;  // breaks of the kind the checker was told is known
};

class InvariantChecker {
public:
    // `panelsLeftOpenKnown`: a help panel left showing without its overlay
    // is a known fault, mended elsewhere; it is then reported as known and
    // does not count as pausing the game (so the timer counting under it is
    // known too, and the play goes on).
    explicit InvariantChecker(bool panelsLeftOpenKnown = false) : panelsLeftOpenKnown_(panelsLeftOpenKnown) {}

    // Called after every step of the session.
    Findings afterStep(const PlaySession& session);

private:
    void checkLock(const PlaySession& session, Findings& found);

    bool panelsLeftOpenKnown_;
    bool sampled_ = false;
    int gcount_ = 0;
    bool paused_ = false;
    std::vector<const PausingSurface*> showing_;
    double sampledAt_ = 0;     // virtual ms of the last sample
    double lockIdleMs_ = 0;    // play with the lock held and nothing moving, since the last motion
    bool lockTold_ = false;    // this stretch of the lock has been reported
};

}  // namespace randomplay
