// The random player's events: each is a few lines of the runner's language
// with every target already resolved to a stage point, chosen by weights
// that depend on where the game stands (the title screens, the play screen,
// something standing over it) so that the play screen, the help overlay and
// its panels come up often.
#pragma once

#include <string>

#include "play_session.h"
#include "runtime/random.h"

namespace randomplay {

struct Event {
    std::string name;   // what it does and what it aims at, for the report
    std::string lines;  // runner lines, "\n" after each
};

class EventMaker {
public:
    explicit EventMaker(rt::Random& rng) : rng_(rng) {}
    Event next(const PlaySession& session);

private:
    rt::Random& rng_;
};

}  // namespace randomplay
