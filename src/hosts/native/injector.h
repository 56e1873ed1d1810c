// Puts --inject events into SDL's own queue, so they take the same path
// through the host as the user's input.
#pragma once

#include <SDL.h>

#include <vector>

#include "options.h"

namespace hosts {

class Injector {
public:
    Injector(std::vector<InjectedInput> inputs, SDL_Window* window) : inputs_(std::move(inputs)), window_(window) {}
    // Pushes every input due at or before `frame`; returns how many.
    int pushDue(long frame, int windowW, int windowH);
    bool done() const { return next_ >= inputs_.size(); }

private:
    void push(const InjectedInput& in, int windowW, int windowH);

    std::vector<InjectedInput> inputs_;
    SDL_Window* window_;
    size_t next_ = 0;
};

}  // namespace hosts
