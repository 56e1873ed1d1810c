// The restoration check of every view entry, played into a session as a
// player would play it (see restoration.h for what is compared): the view
// brought to rest and pictured, left and entered again by a finger, brought
// to rest and pictured again. An entry with input played after it (in the
// same event) is left and entered once first, so that the pictured entry is
// the view as its flags make it.
#pragma once

#include <string>

#include "random_player.h"
#include "runtime/random.h"
#include "session_run.h"

namespace randomplay {

class RestorationCheck {
public:
    RestorationCheck(Run& run, rt::Random& rng, PlayStats& stats) : run_(&run), rng_(&rng), stats_(&stats) {}

    // Called between events: checks the view shown if it was entered since
    // the last check; the whole check is one step of the session. False when
    // a step broke an invariant.
    bool afterEvent();

private:
    bool check();
    // Waits frame by frame until the view has stood still for a while; a
    // view that moves on by itself meanwhile (a hand-on) is the one checked.
    // False when it does not come to rest (reported if something plays on).
    bool rest(std::string& view);
    bool leaveAndReturn(const std::string& view);

    Run* run_;
    rt::Random* rng_;
    PlayStats* stats_;
    std::string checked_;  // the view last checked (or found not at rest)
    int count_ = 0;        // the checks made, naming the pictures' pairs
};

}  // namespace randomplay
