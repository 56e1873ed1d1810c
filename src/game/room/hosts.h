// Host clips: a puzzle unsolved on frame 1 and solved on its after frame,
// where it holds the compartment the solution reveals. Boards, code locks,
// the lens board and the cover board are rows of one table.
#pragma once

#include <string>
#include <vector>

#include "game/room/object_clip.h"

namespace game {

struct HostRow {
    const char* symbol;
    const char* view;  // its close-up
    const char* mirrorIn = "";
    Flag solved;                 // the first stage: the after frame is shown
    Flag alsoSolved = nullptr;   // a second flag the first stage needs (lock 4)
    Flag secondStage = nullptr;  // set by the compartment at its first a3
    int afterFrame = 0;          // 0: no after frame (the woods board)
    const char* hosted = "box";  // the compartment's instance name on the after frame
    // A stage between the two (the lens board's holder): frame 1 goes there
    // when its flag is set, and it goes on to the after frame when solved.
    int midFrame = 0;
    Flag midFlag = nullptr;
    Flag setsOnAfter = nullptr;  // set when the after frame shows (a clue seen)
    // Parts of the after frame revealed once: when `revealedBy` is set at the
    // after frame, they rest at once at a3 and `setsOnRevealed` is set.
    Flag revealedBy = nullptr;
    Flag setsOnRevealed = nullptr;
    std::vector<const char*> revealedParts = {};  // paths under the host
    // An icon the after frame keeps hidden in the close-up once `hidesIconWhen` is set.
    const char* hidesIcon = "";
    Flag hidesIconWhen = nullptr;
};

const std::vector<HostRow>& hosts();
const HostRow* hostBySymbol(const std::string& symbol);

class HostClip : public ObjectClip {
public:
    void setup() override;

protected:
    // Frame 1 shown, before the host decides where it rests.
    virtual void onShown() {}
    // Frame 1 shown unsolved: what the puzzle arms (a code lock its inputs).
    virtual void onUnsolved() {}
    const HostRow* row_ = nullptr;
};

}  // namespace game
